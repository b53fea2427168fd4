// The presentation commands: slides and their order, the slideshow,
// animations recorded along a camera path, and annotations.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "animation.h"
#include "click_tools.h"
#include "command_dispatcher.h"
#include "command_handlers.h"
#include "command_support.h"
#include "layer_list.h"
#include "slide.h"
#include "view_document.h"
#include "view_projection.h"
#include "view_state.h"
#include "viewer_state.h"

namespace {

constexpr uint32_t AskAnimationLook = 11901;
constexpr uint32_t AnimationImages = 100, AnimationDuration = 10;

// The animation being recorded: the path points taken from the document.
struct Recording {
    // The count and the malloc'ed block belong together; Free resets both, so calling it twice
    // does no harm.
    int32_t count = 0;
    MeshVertex* points = nullptr;
    void Free() {
        std::free(points);
        points = nullptr;
        count = 0;
    }
};

// The one recording lives in a function static because the path and the height arrive through two
// separate runs of RunAnimationPoint.
Recording& TheRecording() {
    static Recording recording;
    return recording;
}

void ShowPresentationPage(WindowHandle window) {
    if (Viewer().PanelPage != PresentationPage) Send(window, CmdPanelPresentation);
}

// Slides and animations change places with their neighbours; indexes
// outside the lists are refused.
template <typename T>
bool SwapNeighbours(T* items, int32_t count, int32_t i, int32_t step) {
    // Both places are checked, so a selection of -1 is refused as well as a move past either end.
    // With 3 items, i = 2 and step = 1 give j = 3, and nothing is swapped.
    int32_t j = i + step;
    if (i < 0 || i >= count || j < 0 || j >= count) return false;
    std::swap(items[i], items[j]);
    return true;
}

void MoveSlide(ViewDocument* d, int32_t step) {
    int32_t i = Shell().SelectedSlide();
    if (!SwapNeighbours(d->slides, d->slideCount, i, step)) return;
    // The moved slide now stands at i + step, and that index is passed on so that the selection
    // can follow it.
    Shell().SlidesChanged(i + step);
    Redraw(false, false, false);
}

void MoveAnimation(ViewDocument* d, int32_t step) {
    int32_t i = Shell().SelectedAnimation();
    if (!SwapNeighbours(d->animations, d->animationCount, i, step)) return;
    Shell().AnimationsChanged(i + step);
    Redraw(false, false, false);
}

// Edits the name in a local copy and writes it back only when the label edit succeeds, so a
// cancelled edit leaves both the name and the modified mark alone.
void Rename(ViewDocument* d, bool slide) {
    ViewerShell& shell = Shell();
    int32_t i = slide ? shell.SelectedSlide() : shell.SelectedAnimation();
    int32_t count = slide ? d->slideCount : d->animationCount;
    if (i < 0 || i >= count) return;
    char* name = slide ? d->slides[i].name : d->animations[i].name;
    int32_t size = slide ? SlideNameSize : AnimationNameSize;
    // Must hold at least SlideNameSize and AnimationNameSize bytes, since the whole name field is
    // copied into it.
    char text[256] = {};
    std::memcpy(text, name, size_t(size));
    // A name that fills its field may have no terminator; this gives the copy one before it is
    // used as a string.
    text[size - 1] = '\0';
    if (!shell.EditSelectedLabel(text, size)) return;
    // The field is cleared first so that no tail of a longer old name remains. At most size - 1
    // characters are then copied, which leaves the last byte as the terminator.
    std::memset(name, 0, size_t(size));
    std::memcpy(name, text, std::min(std::strlen(text), size_t(size - 1)));
    d->modified = 1;
    Redraw(false, false, false);
}

void Slideshow(ViewDocument* d, bool next) {
    int32_t n = d->slideCount;
    if (n <= 0) return;
    int32_t& current = d->currentSlide;
    // The index wraps at both ends: with 3 slides, next goes from 2 to 0 and previous from 0 to 2.
    // An index outside the list shows slide 0 in either direction.
    if (current < 0 || current >= n) current = 0;  // from none, or an index no slide has
    else if (next) current = (current + 1) % n;
    else current = current == 0 ? n - 1 : current - 1;
    Shell().SlidesChanged(current);
    const Slide& slide = d->slides[current];
    // ApplySlide returns false for a slide without any restore flag, and then neither the redraw
    // nor the history entry is made. PushViewHistory itself returns early while a tool is active,
    // so slides shown under ToolSlideshow add no entries.
    if (ApplySlide(slide, false)) {
        Redraw(true, true, false);
        if (slide.flags & SlideRestoresCamera) PushViewHistory();
    }
    // Set again after each slide, so stepping by hand also restarts the wait; a slideDelay of 5 is
    // passed as 5000. RunStopSlideshow kills this timer.
    if (d->slideshowManual == 0) Shell().SetViewTimer(TimerSlideshow, d->slideDelay * 1000);
}

}  // namespace

void RunAddSlide(const CommandContext& c) {
    ShowPresentationPage(c.window);
    if (c.document->AddSlide()) Shell().SlidesChanged(c.document->slideCount - 1);
    Redraw(false, false, false);
}

void RunRenameSlide(const CommandContext& c) { Rename(c.document, true); }
void RunRenameAnimation(const CommandContext& c) { Rename(c.document, false); }

void RunDeleteSlide(const CommandContext& c) {
    if (!c.document->DeleteSlide(Shell().SelectedSlide())) return;
    Shell().SlidesChanged(-1);
    Redraw(false, false, false);
}

void RunDeleteAnimation(const CommandContext& c) {
    if (!c.document->DeleteAnimation(Shell().SelectedAnimation())) return;
    Shell().AnimationsChanged(-1);
    Redraw(false, false, false);
}

void RunSlideUp(const CommandContext& c) { MoveSlide(c.document, -1); }
void RunSlideDown(const CommandContext& c) { MoveSlide(c.document, 1); }
void RunAnimationUp(const CommandContext& c) { MoveAnimation(c.document, -1); }
void RunAnimationDown(const CommandContext& c) { MoveAnimation(c.document, 1); }

void RunDeleteAnnotation(const CommandContext& c) {
    ViewDocument* d = c.document;
    ViewerShell& shell = Shell();
    int32_t slide = -1, annotation = -1;
    // The order of the tests matters: the slide index is checked against the list before
    // slides[slide] is used.
    if (!shell.SelectedAnnotation(&slide, &annotation) || slide < 0 || slide >= d->slideCount ||
        !d->slides[slide].DeleteAnnotation(annotation)) {
        shell.Beep();
        return;
    }
    shell.SlidesChanged(slide);
    Redraw(false, false, false);
}

void RunAnnotationOptions(const CommandContext&) { Shell().AnnotationOptions(); }
void RunPageFoot(const CommandContext&) { Shell().PageFoot(); }

// Clears the screen step by step, sending each command only if its state needs changing, because
// the panel command is a toggle and would open a closed panel. The first slide is posted, so it
// comes after this set-up has finished.
void RunLaunchSlideshow(const CommandContext& c) {
    ViewerShell& shell = Shell();
    if (c.document->slideCount <= 0) {
        shell.Beep();
        return;
    }
    if (Viewer().PanelPage != PanelClosed) Send(c.window, CmdTogglePanel);
    if (shell.MenuBarMode() == 1) Send(c.window, CmdMenuPosition);
    if (!shell.IsFullScreen()) Send(c.window, CmdFullScreen, 1);
    if (c.param == 0) shell.CreateCornerPalette(CmdStopSlideshow, 1448);
    Viewer().ActiveTool = ToolSlideshow;
    Post(c.window, CmdSlideshowNext);
}

void RunSlideshowNext(const CommandContext& c) { Slideshow(c.document, true); }
void RunSlideshowPrevious(const CommandContext& c) { Slideshow(c.document, false); }

// The timer goes first, so that no further slide is called for once the tool has been reset.
void RunStopSlideshow(const CommandContext& c) {
    Shell().KillViewTimer(TimerSlideshow);
    Viewer().ActiveTool = ToolNone;
    Send(c.window, CmdExitFullScreen);
}

// The answer is kept in lookMode until RunAnimationPoint copies it into the animation's lookFlags:
// Yes gives 2, No gives 1, and any other answer ends the command before the path tool starts.
void RunAddAnimation(const CommandContext& c) {
    ViewDocument* d = c.document;
    ResetModelMatrix(d);
    Redraw(true, true, false);
    switch (Shell().AskQuestion(AskAnimationLook)) {
    case AnswerYes: Dispatcher().lookMode = 2; break;
    case AnswerNo: Dispatcher().lookMode = 1; break;
    default: Dispatcher().lookMode = 0; return;
    }
    Viewer().ActiveTool = ToolAnimationPath;
    ToolSetUp(d);
    d->ProjectAll();
    Redraw(true, false, false);
    // Stage 1 means that path points are being taken, stage 2 that the height is awaited;
    // RunAnimationPoint decides by this number what Enter does.
    d->toolStage = 1;
}

// Enter while the path tool runs: the first ends the path (the camera then
// looks from the top at it), the second takes the height from the cursor
// and stores the animation.
void RunAnimationPoint(const CommandContext& c) {
    if (Viewer().ActiveTool != ToolAnimationPath) return;
    ViewDocument* d = c.document;
    Recording& recording = TheRecording();
    if (d->toolStage == 1) {
        // A path needs at least two points; with fewer, Enter cancels the tool and nothing is
        // stored.
        if (d->pathPointCount < 2) {
            Send(c.window, CmdCancelTool);
            return;
        }
        // A recording can be left over when the tool was cancelled in stage 2, since RunCancelTool
        // does not free it.
        recording.Free();
        size_t bytes = sizeof(MeshVertex) * size_t(d->pathPointCount);
        recording.points = static_cast<MeshVertex*>(std::malloc(bytes));
        if (!recording.points) return;
        // The points must be copied before ClearPath, because the document's own path is given up
        // there.
        std::memcpy(recording.points, d->pathPoints, bytes);
        recording.count = d->pathPointCount;
        d->ClearPath();
        // Code 3 is the third entry of RunStandardView's table; the height is then picked in this
        // view.
        StandardView(d, 3, true);
        HouseSync(d);
        d->ProjectAll();
        Redraw(true, false, false);
        d->toolStage = 2;
        return;
    }
    if (d->toolStage != 2) return;
    Animation animation = {};
    animation.pointCount = recording.count;
    // The animation only borrows the recorded points. They are freed right after AddAnimation, so
    // this pointer must not be kept beyond that call.
    animation.points = recording.points;
    int32_t x = 0, y = 0;
    Shell().CursorInView(&x, &y);
    MeshVertex& height = animation.heightPoint;
    height.screenX = float(x);
    height.screenY = float(y);
    // A cursor position has no depth of its own, so the point is placed at the camera's distance.
    UnprojectAtDepth(height, d->camera, d->camera.distance);
    animation.lookFlags = Dispatcher().lookMode;
    animation.imageCount = AnimationImages;
    animation.duration = AnimationDuration;
    // Without layers the matrix keeps the zeros from the initialiser above.
    if (d->layers) std::memcpy(animation.modelMatrix, d->layers->modelMatrix, sizeof animation.modelMatrix);
    d->AddAnimation(animation);
    recording.Free();
    Shell().AnimationsChanged(d->animationCount - 1);
    // Cancelling is also the normal end: it runs ToolEnd for the path tool and resets ActiveTool.
    Send(c.window, CmdCancelTool);
}

void RunAnnotate(const CommandContext& c) {
    ViewDocument* d = c.document;
    ShowPresentationPage(c.window);
    ViewerShell& shell = Shell();
    int32_t slide = -1, annotation = -1;
    if (!shell.SelectedAnnotation(&slide, &annotation)) slide = shell.SelectedSlide();
    // An existing slide takes the annotation only if it still matches the document's present
    // state; otherwise a new slide is added and selected.
    bool usable = slide >= 0 && slide < d->slideCount && d->slides[slide].MatchesDocument(*d);
    if (!usable && d->AddSlide()) {
        slide = d->slideCount - 1;
        shell.SlidesChanged(slide);
    }
    ClickTools().annotationSlide = slide;
    // For annotations toolStage holds the command id instead of a step number; IsAnnotating
    // compares it to tell which annotation command is running.
    d->toolStage = uint32_t(c.id);
    Viewer().ActiveTool = ToolAnnotation;
    Redraw(false, false, false);
}

int32_t HasSlides(const CommandContext& c) { return Flag(c.document->slideCount > 0); }
int32_t IsAnimationPathActive(const CommandContext&) { return Flag(Viewer().ActiveTool == ToolAnimationPath); }
int32_t IsAnnotating(const CommandContext& c) {
    return Flag(Viewer().ActiveTool == ToolAnnotation && c.document->toolStage == uint32_t(c.id));
}

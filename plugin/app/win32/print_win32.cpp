/*
 * Runs a print from the dialog to the finished job. PrintDocument shows the print dialog, whose
 * hook adds the viewer's options, and hands the printer device context to PrintPages, which
 * measures the page, swaps in the page-setup camera if it is in use and prints one page per copy
 * as a bitmap or as vectors. The PrintSetup record carries the printer handles, the page size, the
 * placement and the held camera between these steps, and ThePrintOptions() the user's choices. The
 * page size must be set before a page is drawn, and the page drawn before its header, because the
 * header's scale comes from the placement.
 */
#include "print_win32.h"

#include <algorithm>
#include <cderr.h>
#include <commdlg.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include <winspool.h>

#include "annotation.h"
#include "bsp_sort.h"
#include "layer.h"
#include "layer_list.h"
#include "layer_text.h"
#include "layer_text_draw_win32.h"
#include "main_window_win32.h"
#include "print_geometry.h"
#include "print_options.h"
#include "print_placement.h"
#include "print_setup.h"
#include "progress_bar.h"
#include "slide.h"
#include "string_resources.h"
#include "view_document.h"
#include "view_input.h"
#include "viewer_app_state.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

// Names the print job and titles the failure message box.
constexpr char DocumentName[] = "QEB|JOV";
constexpr uint32_t StringPrintType = 12400, StringScreenBitmap = 12401, StringWireframe = 12402,
                   StringSolidFace = 12403, StringOptions = 12404, StringPrintHeader = 12406, StringPageSetup = 12407,
                   StringPrintFailed = 12408;
// Controls the hook adds to the print dialog.
constexpr int ScreenRadioId = 12401, WireframeRadioId = 12402, SolidRadioId = 12403, HeaderCheckId = 12406,
              PageSetupButtonId = 12407;

// GlobalFree behind a plain void* signature, so that the print setup can release its handles
// without knowing the Windows types.
void ReleaseGlobal(void* handle) { GlobalFree(HGLOBAL(handle)); }

// The page-setup camera stands in for the document's own while a page is
// drawn; Restore puts the document's camera back.
struct CameraSwap {
    PrintSetup& setup;
    bool swapped = false;
    CameraSwap(PrintSetup& s, bool use) : setup(s) {
        ViewDocument* d = setup.document;
        // A viewKind of 0 in the page-setup camera means there is nothing to swap in: the document
        // keeps its own camera and swapped stays false.
        if (!use || !d || setup.camera.viewKind == 0) return;
        // The document's camera is held before it is overwritten. Bounds and projection are then
        // redone, so that what the document has computed matches the camera now in force.
        setup.heldCamera = d->camera;
        d->camera = setup.camera;
        d->UpdateScreenBounds();
        d->ProjectAll();
        swapped = true;
    }
    ~CameraSwap() {
        // Without this test a swap that never took place would overwrite the document's camera
        // with whatever heldCamera last contained.
        if (!swapped) return;
        ViewDocument* d = setup.document;
        d->camera = setup.heldCamera;
        d->UpdateScreenBounds();
        d->ProjectAll();
    }
};

// Maps the sorting work to the first half of the progress bar: 30 of 60 steps give 3000 / 120 =
// 25, and all 60 give 50. A total of 0 shows 0 instead of dividing by it.
struct PageProgress : BspProgress {
    void Step(int32_t done, int32_t total) override { ShowProgress(total > 0 ? done * 100 / (2 * total) : 0); }
};

// Draws each segment in its own colour with a pen of width 0, which is one device pixel at any
// resolution. Segments marked currentPen use the pen the caller has selected in the device
// context.
void PaintSegments(HDC dc, const std::vector<PrintSegment>& segments) {
    for (const PrintSegment& s : segments) {
        HPEN pen = nullptr, previous = nullptr;
        if (!s.currentPen) {
            pen = CreatePen(PS_SOLID, 0, s.colour);
            previous = HPEN(SelectObject(dc, pen));
        }
        MoveToEx(dc, s.a.x, s.a.y, nullptr);
        LineTo(dc, s.b.x, s.b.y);
        if (pen) {
            // The old pen goes back first, because GDI does not delete an object that is still
            // selected.
            SelectObject(dc, previous);
            DeleteObject(pen);
        }
    }
}

// Fills each face without a border and then draws just the edges marked in outlined. Faces are
// painted in list order, so a later one covers an earlier one where they overlap.
void PaintFaces(HDC dc, const std::vector<PrintFace>& faces) {
    std::vector<POINT> points;
    for (const PrintFace& f : faces) {
        points.clear();
        for (const PrintPoint& p : f.points) points.push_back({p.x, p.y});
        HPEN nullPen = HPEN(SelectObject(dc, GetStockObject(NULL_PEN)));
        HBRUSH brush = CreateSolidBrush(f.fill);
        HBRUSH previous = HBRUSH(SelectObject(dc, brush));
        Polygon(dc, points.data(), int(points.size()));
        SelectObject(dc, previous);
        DeleteObject(brush);
        // The caller's pen returns here because the outlines below are drawn with it; with the
        // null pen still selected they would be invisible.
        SelectObject(dc, nullPen);
        for (size_t i = 0; i < points.size(); ++i) {
            if (!f.outlined[i]) continue;
            // The modulo closes the polygon: in a triangle, edge 2 runs from point 2 to point (2 +
            // 1) % 3 = 0. The outlined entry i belongs to the edge that starts at point i.
            const POINT& b = points[(i + 1) % points.size()];
            MoveToEx(dc, points[i].x, points[i].y, nullptr);
            LineTo(dc, b.x, b.y);
        }
    }
}

// Draws all annotations of the selected slide, not just the selected one, with the same origin and
// scale as the page's geometry. No valid selection means that none are drawn.
void PaintAnnotations(PrintSetup& setup, HDC dc, const PrintPlacement& place, int fromPageSetup) {
    ViewDocument* d = setup.document;
    int32_t slide = -1, annotation = -1;
    if (!GetAnnotationSelection(&slide, &annotation) || slide < 0 || slide >= d->slideCount) return;
    const Slide& s = d->slides[slide];
    // Annotations belong to the slide's own view. Once the camera differs from it, which includes
    // a page-setup camera swapped in for the print, they are left out.
    if (!s.camera.Equals(d->camera, d->antiAliasing)) return;
    for (int i = 0; i < s.annotationCount; ++i)
        s.annotations[i].Draw(dc, d, 0, place.originX, place.originY, float(place.scale), uint8_t(fromPageSetup));
}

void FailedMessage() {
    MessageBoxA(ViewerWin().mainWindow, LoadResString(StringPrintFailed), DocumentName, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// To be called before anything that replaces the setup's printer handles; the shell's print,
// printer set-up and page setup commands each do so first.
void InstallPrinterHandleRelease() { SetPrinterHandleRelease(ReleaseGlobal); }

// Works out the placement once and uses it for geometry, layer texts and annotations alike, so
// that they line up on the paper. setup.pageWidth and setup.pageHeight must already describe the
// target device context.
void PrintVectorPage(PrintSetup& setup, HDC dc, int fromPageSetup) {
    ViewDocument* d = setup.document;
    if (!d) return;
    const PrintOptions& options = ThePrintOptions();
    // The page setup's zoom and offsets count for its own preview and for prints that use it.
    // Other prints get zoom 1 and no offset.
    bool placed = fromPageSetup == 1 || options.usePageSetup;
    PrintPlacement place =
        PlacePrintPage(setup.pageWidth, setup.pageHeight, d->viewWidth, d->viewHeight, placed ? setup.zoom : 1.0,
                       placed ? setup.offsetX : 0.0f, placed ? setup.offsetY : 0.0f);
    // Kept in the record because PrintHeaderText later passes the setup to ModelScale.
    setup.scale = place.scale;
    setup.originX = place.originX;
    setup.originY = place.originY;
    // Just a real print records its zoom; drawing the preview leaves the value for the header
    // untouched.
    if (!fromPageSetup) ThePrintOptions().lastPageZoom = placed ? setup.zoom : 1.0;
    if (options.printType == PrintWireframeType || fromPageSetup == 1) {
        // With a transparent background, text does not blank out the lines beneath it. The
        // previous mode is put back after the last layer.
        int mode = SetBkMode(dc, TRANSPARENT);
        for (int i = 0; d->layers && i < d->layers->layerCount; ++i) {
            const Layer* layer = d->layers->layers[i];
            // Null layer entries are skipped, as are layers that the current layer mode hides.
            if (!layer || !layer->IsShown(d->layerMode, i == d->currentLayer)) continue;
            std::vector<PrintSegment> segments;
            CollectLayerWireframe(*d, *layer, place, segments);
            PaintSegments(dc, segments);
            for (int k = 0; k < layer->textCount; ++k)
                DrawLayerText(*layer->texts[k], dc, d->camera, place.originX, place.originY, float(place.scale));
        }
        SetBkMode(dc, mode);
    } else {
        std::vector<PrintFace> faces;
        PageProgress progress;
        // When memory runs out the page keeps what could be made.
        CollectSolidFaces(*d, place, faces, &progress);
        PaintFaces(dc, faces);
        if (ViewerWin().mainWindow)
            RedrawWindow(ViewerWin().mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    PaintAnnotations(setup, dc, place, fromPageSetup);
}

// Scales the canvas by the smaller of the two page ratios, so that the picture fits without
// distortion. With a page of 4800 x 6600 and a client area and view of 800 x 600, the ratios are 6
// and 11, and the picture becomes 4800 x 3600 at the top left.
void PrintScreenBitmap(PrintSetup& setup, HDC dc) {
    ViewDocument* d = setup.document;
    RECT client = {0, 0, d->viewWidth, d->viewHeight};
    if (ViewerWin().drawWindow) GetClientRect(ViewerWin().drawWindow, &client);
    // An empty client area would divide by zero below, and without a canvas device context there
    // is no picture to copy. The page then stays blank apart from its header.
    if (client.right <= 0 || client.bottom <= 0 || !d->canvas.dc) return;
    double fit = std::min(double(setup.pageWidth) / client.right, double(setup.pageHeight) / client.bottom);
    setup.scale = fit;
    StretchBlt(dc, 0, 0, int(d->viewWidth * fit), int(d->viewHeight * fit), d->canvas.dc, 0, 0, d->viewWidth,
               d->viewHeight, SRCCOPY);
}

void PrintHeaderText(PrintSetup& setup, char* text, size_t size) {
    ViewDocument* d = setup.document;
    uint32_t viewKind = d ? d->camera.viewKind : 0;
    // A perspective view has no single scale, so 0.0 is passed for it. Other views use the zoom of
    // the last printed vector page.
    double scale = viewKind == ViewKindPerspective ? 0.0 : ModelScale(setup, ThePrintOptions().lastPageZoom);
    FormatPrintHeader(text, size, ViewerApp().currentPath, viewKind, scale);
}

// Prints every copy as a page of one job. A page that cannot be started or ended stops the loop
// and aborts the whole job, so success is reported only after EndDoc has accepted it. The caller
// keeps ownership of dc.
int32_t PrintPages(PrintSetup& setup, HDC dc, int32_t copies, const char* outputFile) {
    if (!dc || !setup.document) return PrintFailed;
    // Read from the device context first, since both page painters size their output by these
    // values.
    setup.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    setup.pageWidth = GetDeviceCaps(dc, HORZRES);
    setup.pageHeight = GetDeviceCaps(dc, VERTRES);
    // Lives until the function returns, so the document's camera comes back on the failure paths
    // too.
    CameraSwap swap(setup, ThePrintOptions().usePageSetup != 0);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = DocumentName;
    info.lpszOutput = outputFile;
    if (StartDocA(dc, &info) <= 0) return PrintFailed;
    bool failed = false;
    for (int32_t copy = 0; copy < copies && !failed; ++copy) {
        if (StartPage(dc) <= 0) {
            failed = true;
            break;
        }
        if (ThePrintOptions().printType == PrintScreenBitmapType) PrintScreenBitmap(setup, dc);
        else PrintVectorPage(setup, dc, 0);
        if (ThePrintOptions().printHeader) {
            char header[MAX_PATH + 64];
            // Written after the picture so that the header lies on top of it, in the page's top
            // left corner.
            PrintHeaderText(setup, header, sizeof header);
            TextOutA(dc, 0, 0, header, int(strlen(header)));
        }
        if (EndPage(dc) <= 0) failed = true;
    }
    if (failed) {
        AbortDoc(dc);
        return PrintFailed;
    }
    return EndDoc(dc) > 0 ? PrintDone : PrintFailed;
}

// Adds the viewer's controls when the dialog opens and reads them back when it is confirmed. Apart
// from the initialization it returns FALSE, which leaves the messages to the dialog's own
// handling, including the closing on OK.
UINT_PTR CALLBACK PrintOptionsHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    PrintOptions& options = ThePrintOptions();
    if (message == WM_INITDIALOG) {
        RECT r;
        GetWindowRect(dialog, &r);
        // Makes the dialog 100 pixels taller to gain room for the added controls. OK and Cancel
        // move down by the same amount.
        SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 100, SWP_NOMOVE | SWP_NOZORDER);
        RECT cancel = {};
        for (int id : {IDOK, IDCANCEL}) {
            HWND button = GetDlgItem(dialog, id);
            if (!button) continue;
            RECT b;
            GetWindowRect(button, &b);
            // GetWindowRect gives screen coordinates while SetWindowPos on a child expects the
            // parent's client coordinates. A button with its top at 265 there ends up at 365.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&b), 2);
            b.top += 100, b.bottom += 100;
            SetWindowPos(button, nullptr, b.left, b.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            if (id == IDCANCEL) cancel = b;
        }
        HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
        HINSTANCE module = ViewerWin().module;
        // Built after the buttons have moved, because the page setup button takes its top and its
        // size from Cancel's new rectangle.
        struct Control {
            uint32_t text;
            DWORD style;
            int x, y, w, h, id;
            bool checked;
        } controls[] = {
            {StringPrintType, BS_GROUPBOX, 12, 259, 130, 98, -1, false},
            {StringScreenBitmap, BS_AUTORADIOBUTTON | WS_TABSTOP, 28, 279, 100, 15, ScreenRadioId,
             options.printType == PrintScreenBitmapType},
            {StringWireframe, BS_AUTORADIOBUTTON | WS_TABSTOP, 28, 304, 100, 15, WireframeRadioId,
             options.printType == PrintWireframeType},
            {StringSolidFace, BS_AUTORADIOBUTTON | WS_TABSTOP, 28, 329, 100, 15, SolidRadioId,
             options.printType == PrintSolidFaceType},
            {StringOptions, BS_GROUPBOX, 154, 259, 266, 98, -1, false},
            {StringPrintHeader, BS_AUTOCHECKBOX | WS_TABSTOP, 170, 279, 240, 15, HeaderCheckId,
             options.printHeader != 0},
            {StringPageSetup, BS_PUSHBUTTON | WS_TABSTOP, 12, int(cancel.top), int(cancel.right - cancel.left),
             int(cancel.bottom - cancel.top), PageSetupButtonId, false},
        };
        for (const Control& c : controls) {
            HWND w = CreateWindowExA(0, "BUTTON", LoadResString(c.text), WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.w,
                                     c.h, dialog, HMENU(intptr_t(c.id)), module, nullptr);
            SendMessageA(w, WM_SETFONT, WPARAM(font), 0);
            if (c.checked) SendMessageA(w, BM_SETCHECK, BST_CHECKED, 0);
        }
        // Clears a request left from an earlier dialog, which PrintDocument would otherwise take
        // for a new one.
        options.pageSetupRequested = 0;
        return TRUE;
    }
    // The page setup button stores the choices just as OK does, so they survive the detour. Cancel
    // does not come here and leaves the options as they were.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == PageSetupButtonId)) {
        options.printHeader = IsDlgButtonChecked(dialog, HeaderCheckId) == BST_CHECKED;
        options.printType = IsDlgButtonChecked(dialog, ScreenRadioId) == BST_CHECKED      ? PrintScreenBitmapType
                            : IsDlgButtonChecked(dialog, WireframeRadioId) == BST_CHECKED ? PrintWireframeType
                                                                                          : PrintSolidFaceType;
        if (LOWORD(wParam) == PageSetupButtonId) {
            options.pageSetupRequested = 1;
            // Ending with 0 makes PrintDlgA report that nothing was confirmed; pageSetupRequested
            // is what tells this apart from Cancel.
            EndDialog(dialog, 0);
        }
    }
    return FALSE;
}

// Runs the dialog, settles the number of copies and prints. Called with 1 from the page setup, it
// also switches the page setup on for this and later prints.
int32_t PrintDocument(PrintSetup& setup, int fromPageSetup) {
    PrintOptions& options = ThePrintOptions();
    if (fromPageSetup == 1) options.usePageSetup = 1;
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = ViewerWin().drawWindow;
    pd.hDevMode = HGLOBAL(setup.devMode);
    pd.hDevNames = HGLOBAL(setup.devNames);
    pd.Flags = PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.lpfnPrintHook = PrintOptionsHookProc;
    pd.nCopies = 1;
    BOOL confirmed = PrintDlgA(&pd);
    // Done before the result is looked at: the dialog may have replaced the handles even when it
    // was cancelled, and the old ones must not be used again.
    setup.ReplacePrinterHandles(pd.hDevMode, pd.hDevNames);
    if (!confirmed) {
        if (pd.hDC) DeleteDC(pd.hDC);
        if (options.pageSetupRequested) return PrintWantsPageSetup;
        // A dialog that could not run is a failure. Without any printer the
        // platform's dialog has told the user already.
        DWORD error = CommDlgExtendedError();
        char name[256];
        DWORD size = sizeof name;
        bool noPrinter = error == PDERR_NODEFAULTPRN || !GetDefaultPrinterA(name, &size);
        if (error == 0 && !noPrinter) return PrintCancelled;
        if (!noPrinter) FailedMessage();
        return PrintFailed;
    }
    if (ViewerWin().mainWindow)
        RedrawWindow(ViewerWin().mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // A driver that makes copies itself keeps the count in the device mode:
    // each copy is printed here as a page of its own, so the device context
    // is told to print every page once.
    int32_t copies = pd.nCopies;
    if (pd.hDevMode && pd.hDC) {
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode))) {
            // With nCopies 1 and dmCopies 3, copies becomes 3 and the device context is reset to
            // 1. Without the reset the driver would repeat each of the three pages, giving nine
            // sheets.
            if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 1) {
                copies = std::max<int32_t>(copies, mode->dmCopies);
                // The driver's private data follows the public structure, so both sizes are
                // copied. Changing a copy leaves the user's count in the stored device mode.
                std::vector<char> single(size_t(mode->dmSize) + mode->dmDriverExtra);
                std::memcpy(single.data(), mode, single.size());
                reinterpret_cast<DEVMODEA*>(single.data())->dmCopies = 1;
                ResetDCA(pd.hDC, reinterpret_cast<DEVMODEA*>(single.data()));
            }
            GlobalUnlock(pd.hDevMode);
        }
    }
    // A null device context is not tested here, as PrintPages answers it with PrintFailed and the
    // message below follows.
    int32_t result = PrintPages(setup, pd.hDC, copies, nullptr);
    if (pd.hDC) DeleteDC(pd.hDC);
    SetCursor(previous);
    if (result == PrintFailed) FailedMessage();
    return result;
}

// Opens the printer from the stored device names and mode. The caller owns the result and must
// delete it with DeleteDC.
HDC GetPrinterDC(PrintSetup& setup) {
    if (!setup.devMode) {
        PAGESETUPDLGA psd = {};
        psd.lStructSize = sizeof psd;
        psd.hwndOwner = ViewerWin().mainWindow;
        // PSD_RETURNDEFAULT fills in the default printer's handles without showing a dialog. They
        // are kept in the setup, so later calls skip this step.
        psd.Flags = PSD_RETURNDEFAULT;
        if (!PageSetupDlgA(&psd)) return nullptr;
        setup.ReplacePrinterHandles(psd.hDevMode, psd.hDevNames);
    }
    if (!setup.devNames) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(HGLOBAL(setup.devNames)));
    if (!names) return nullptr;
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(HGLOBAL(setup.devMode)));
    const char* base = reinterpret_cast<const char*>(names);
    // DEVNAMES stores its strings as offsets from its own start, so the block must stay locked
    // until the call is over. A null mode selects the driver's defaults.
    HDC dc = CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, mode);
    if (mode) GlobalUnlock(HGLOBAL(setup.devMode));
    GlobalUnlock(HGLOBAL(setup.devNames));
    return dc;
}

void RunPrinterSetup(PrintSetup& setup) {
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = ViewerWin().drawWindow;
    pd.hDevMode = HGLOBAL(setup.devMode);
    pd.hDevNames = HGLOBAL(setup.devNames);
    pd.Flags = PD_PRINTSETUP;
    // The result is not needed: confirmed or cancelled, the handles in pd are the ones to keep.
    PrintDlgA(&pd);
    setup.ReplacePrinterHandles(pd.hDevMode, pd.hDevNames);
}

/*
 * Runs the modal page setup dialog, in which the user zooms, shifts and scales the printed page
 * and sees the result. ShowPageSetupDialog keeps the state on its stack and hands it to the
 * dialog, whose procedure edits the caller's PrintSetup in place. Each change repaints the
 * preview, a child window that draws the page with the print code after lending it the preview's
 * size and the page-setup camera. Drags in the preview change the offsets. The dialog ends with
 * the id of the button pressed, which tells the caller what to do next.
 */
#include "page_setup_win32.h"

#include <cstdio>
#include <cstdlib>

#include "print_placement.h"
#include "print_setup.h"
#include "print_win32.h"
#include "resource.h"
#include "view_document.h"
#include "viewer_state.h"
#include "viewer_windows_win32.h"

namespace {

// The dialog's state while it is open: made by ShowPageSetupDialog, which
// outlasts the modal dialog, and kept in the dialog's user data from
// WM_INITDIALOG; the preview reaches it through its parent.
struct PageSetupState {
    // The caller's own setup, not a copy, so changes remain after the dialog closes.
    PrintSetup* setup = nullptr;
    // Both stay 0 until OnInitDialog has a usable page size from the printer.
    int32_t previewWidth = 0, previewHeight = 0;
    // The last mouse position of a drag, in the preview's client coordinates.
    POINT last = {};
};

// Null for messages that come before WM_INITDIALOG, such as WM_SETFONT.
PageSetupState* StateOf(HWND dialog) { return reinterpret_cast<PageSetupState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Zooming out is 1 / 1.1, so one step in and one step out return to the same zoom, apart from
// rounding and clamping.
constexpr double ZoomOutFactor = 0.9090909090909091, ZoomInFactor = 1.1;
// The controls that shift with the dialog's bottom edge when it is resized to fit the preview.
constexpr int MovedControls[] = {IDC_PRINTER, IDC_PRINT,       IDOK,      IDC_ZOOM_LABEL, IDC_ZOOM_OUT,
                                 IDC_ZOOM_IN, IDC_SCALE_LABEL, IDC_SCALE, IDC_RESET};

// Has to follow a change of d->camera, or the document keeps the projection of the previous
// camera.
void Reproject(ViewDocument* d) {
    d->UpdateScreenBounds();
    d->ProjectAll();
}

void ShowScaleText(HWND dialog) {
    char text[64];
    PrintSetup& setup = *StateOf(dialog)->setup;
    std::snprintf(text, sizeof text, "%.3f", ModelScale(setup, setup.zoom));
    SetDlgItemTextA(dialog, IDC_SCALE, text);
}

void Refresh(HWND dialog) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ShowScaleText(dialog);
}

// If there is no printer context or the page is empty, it returns early: the dialog keeps its
// template size, with no preview and an empty scale list.
void OnInitDialog(HWND dialog, PageSetupState& s) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&s));
    PrintSetup& setup = *s.setup;
    HDC printer = GetPrinterDC(setup);
    if (!printer) return;
    setup.dpiX = GetDeviceCaps(printer, LOGPIXELSX);
    setup.pageWidth = GetDeviceCaps(printer, HORZRES);
    setup.pageHeight = GetDeviceCaps(printer, VERTRES);
    DeleteDC(printer);
    if (setup.pageWidth <= 0 || setup.pageHeight <= 0) return;
    RECT client;
    GetClientRect(dialog, &client);
    s.previewWidth = client.right - 20;
    // Keeps the page's proportions. A client width of 500 gives a preview width of 480, and a page
    // of 4800 by 6800 then gives a height of 680.
    s.previewHeight = int32_t(double(setup.pageHeight) * s.previewWidth / setup.pageWidth);
    RECT window, ok;
    GetWindowRect(dialog, &window);
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    // Adds the caption, both frame edges, two button heights and 40 pixels of gaps. With a preview
    // of 680, a caption of 23, an edge of 2, a border of 1 and a button of 23, that is 680 + 23 +
    // 52 + 40 = 795.
    int height = s.previewHeight + GetSystemMetrics(SM_CYCAPTION) +
                 2 * (GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYBORDER) + (ok.bottom - ok.top)) + 40;
    // The change in height, negative when the dialog shrinks: from 500 to 795 the controls move
    // down by 295.
    int moved = window.top + height - window.bottom;
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER);
    for (int id : MovedControls) {
        HWND control = GetDlgItem(dialog, id);
        RECT r;
        GetWindowRect(control, &r);
        // GetWindowRect gives screen coordinates, but a child window is placed in its parent's
        // client coordinates.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(control, nullptr, r.left, r.top + moved, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    HWND combo = GetDlgItem(dialog, IDC_SCALE);
    for (const PrintScaleChoice& c : PrintScaleChoices) SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(c.text));
    // In perspective the scale varies with depth, so no single figure can be chosen.
    EnableWindow(combo, setup.document->camera.viewKind != ViewKindPerspective);
    ShowScaleText(dialog);
    // Made last, when its painting can already find the state and the page size.
    CreateWindowExA(0, PrintPreviewWindowClass, "", WS_CHILD | WS_VISIBLE, 10, 10, s.previewWidth, s.previewHeight,
                    dialog, nullptr, ViewerWin().module, nullptr);
}

// Puts back the view's camera as well as the zoom and offsets. The scale box is enabled again or
// disabled by that camera's kind.
void OnReset(HWND dialog, PrintSetup& setup) {
    ViewDocument* d = setup.document;
    setup.offsetX = setup.offsetY = 0.0f;
    setup.zoom = 1.0;
    setup.camera = setup.heldCamera;
    d->camera = setup.heldCamera;
    Reproject(d);
    EnableWindow(GetDlgItem(dialog, IDC_SCALE), d->camera.viewKind != ViewKindPerspective);
    Refresh(dialog);
}

// The page as it will print, in the preview's size, on white: always a
// wireframe, with the page-setup camera standing in for the view's.
void PaintPreview(HWND window, HDC dc, PageSetupState& s) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, HBRUSH(GetStockObject(WHITE_BRUSH)));
    PrintSetup& setup = *s.setup;
    ViewDocument* d = setup.document;
    // The setup and the document are borrowed for the drawing: page size and camera are swapped,
    // and both must be put back before returning. Otherwise a real print would use the preview's
    // size and the main view would show the page-setup camera.
    int32_t pageWidth = setup.pageWidth, pageHeight = setup.pageHeight;
    setup.pageWidth = s.previewWidth;
    setup.pageHeight = s.previewHeight;
    setup.heldCamera = d->camera;
    d->camera = setup.camera;
    Reproject(d);
    PrintVectorPage(setup, dc, 1);
    d->camera = setup.heldCamera;
    // Projects again with the view's own camera, since the document's projected data is still the
    // preview's.
    Reproject(d);
    setup.pageWidth = pageWidth;
    setup.pageHeight = pageHeight;
}

}  // namespace

INT_PTR CALLBACK PageSetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<PageSetupState*>(lParam));
        return TRUE;
    }
    PageSetupState* state = StateOf(dialog);
    if (message != WM_COMMAND || !state) return FALSE;
    PrintSetup& setup = *state->setup;
    switch (LOWORD(wParam)) {
    case IDOK:
    case IDC_PRINTER:
    // The button's id becomes the result of ShowPageSetupDialog.
    case IDC_PRINT: EndDialog(dialog, LOWORD(wParam)); return TRUE;
    case IDC_ZOOM_OUT:
    case IDC_ZOOM_IN:
        setup.zoom = ClampPrintZoom(setup.zoom * (LOWORD(wParam) == IDC_ZOOM_IN ? ZoomInFactor : ZoomOutFactor));
        Refresh(dialog);
        return TRUE;
    case IDC_RESET: OnReset(dialog, setup); return TRUE;
    case IDC_SCALE:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            LRESULT i = SendDlgItemMessageA(dialog, IDC_SCALE, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 when nothing is selected. Otherwise the index picks the entry
            // of PrintScaleChoices, which OnInitDialog added in that order.
            if (i < 0 || i >= PrintScaleChoiceCount) return TRUE;
            setup.zoom = ClampPrintZoom(ZoomForModelScale(setup, setup.zoom, PrintScaleChoices[i].factor));
            Refresh(dialog);
        } else if (HIWORD(wParam) == CBN_EDITCHANGE) {
            char text[100] = "";
            GetDlgItemTextA(dialog, IDC_SCALE, text, sizeof text);
            double wanted = std::atof(text);
            // atof gives 0 for text that is not a number yet, so "0." on the way to "0.5" leaves
            // the zoom alone.
            if (!text[0] || wanted == 0.0) return TRUE;
            setup.zoom = ClampPrintZoom(ZoomForModelScale(setup, setup.zoom, wanted));
            // Redraws without Refresh, which would rewrite the box while the user is still typing
            // in it.
            RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        return TRUE;
    default: return FALSE;
    }
}

LRESULT CALLBACK PrintPreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PageSetupState* state = StateOf(GetParent(window));
    if (!state) return DefWindowProcA(window, message, wParam, lParam);
    PageSetupState& s = *state;
    switch (message) {
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        // A print of the window paints into the device context it gives.
        PAINTSTRUCT ps;
        bool painting = message == WM_PAINT;
        PaintPreview(window, painting ? BeginPaint(window, &ps) : HDC(wParam), s);
        if (painting) EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign: with the mouse captured, a drag can leave the window
        // and give negative coordinates.
        s.last = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        SetCapture(window);
        return 0;
    case WM_MOUSEMOVE:
        // Holding the capture is what marks a drag, so plain mouse moves are ignored. The width
        // test guards the divisions below.
        if (GetCapture() == window && s.previewWidth > 0) {
            POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            // Both offsets in preview widths, as the page applies them.
            s.setup->offsetX = ClampPrintOffset(s.setup->offsetX + float(p.x - s.last.x) / float(s.previewWidth));
            // Dragging 48 pixels in a preview 480 wide changes an offset by 0.1, before clamping.
            s.setup->offsetY = ClampPrintOffset(s.setup->offsetY + float(p.y - s.last.y) / float(s.previewWidth));
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            // Each move adds only its own step. Movement beyond the clamp limit is dropped, so the
            // page follows at once when the mouse turns back.
            s.last = p;
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) ReleaseCapture();
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Returns the id of the closing button, 0 if the preview class cannot be registered, or -1 if the
// dialog cannot be created.
int32_t ShowPageSetupDialog(PrintSetup& setup) {
    HINSTANCE module = ViewerWin().module;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = PrintPreviewWindowProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(module, MAKEINTRESOURCEA(IDC_PAN));
    wc.lpszClassName = PrintPreviewWindowClass;
    // The class stays registered after the dialog closes, so finding it already there on a later
    // call is no failure.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
    PageSetupState state;
    state.setup = &setup;
    // A view kind of 0 is taken as a camera not set yet. Once set, the page-setup camera is kept
    // when the dialog is opened again with the same setup.
    if (setup.camera.viewKind == 0) setup.camera = setup.document->camera;
    // The view's own camera, which Reset brings back.
    setup.heldCamera = setup.document->camera;
    return int32_t(DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_PAGE_SETUP), GetFocus(), PageSetupDialogProc,
                                   reinterpret_cast<LPARAM>(&state)));
}

#include "ui/main_window.h"

#include <windows.h>

#include <iterator>
#include <string>
#include <string_view>

#include "platform/system_error_text_win32.h"
#include "platform/termination.h"
#include "text/failure.h"
#include "ui/main_window_layout.h"
#include "ui/program_icon_resource.h"
#include "ui/screen_cursor.h"
#include "ui/window_dpi_win32.h"

namespace {

constexpr wchar_t kMainClass[] = L"EtykietyMainWindow";
constexpr wchar_t kPanelClass[] = L"EtykietyPanel";
constexpr int kButtonId = 101;
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// WS_EX_APPWINDOW gives the task-bar entry.
constexpr DWORD kExStyle = WS_EX_APPWINDOW;

namespace layout = main_window_layout;

// A box with one OK ends as if OK were pressed.
BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  if (GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 &&
      std::wstring_view(name) == L"#32770") {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  return TRUE;
}

// Gives way to a request to end the process: the box this thread waits in
// closes and its message wait wakes, so that the job fails at its next step.
void RequestTerminationFromThisThread(const std::u16string& text) {
  RequestTermination(text);
  EnumThreadWindows(GetCurrentThreadId(), CloseBox, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

[[noreturn]] void ThrowLastError(const char16_t* what) {
  throw Failure(std::u16string(what) + u": " + SystemErrorText(GetLastError()));
}

// The program's icon at one of the system's icon sizes; Windows' own where
// the module has none.
HICON ProgramIcon(int metric_width, int metric_height) {
  HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ETYKIETY_PROGRAM_ICON),
                           IMAGE_ICON, GetSystemMetrics(metric_width),
                           GetSystemMetrics(metric_height), LR_DEFAULTCOLOR | LR_SHARED);
  return icon != nullptr ? static_cast<HICON>(icon) : LoadIconW(nullptr, IDI_APPLICATION);
}

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, bool with_icon) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  if (with_icon) {
    // The title bar's and the task bar's icon, and Alt+Tab's.
    window_class.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    window_class.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
  }
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ThrowLastError(u"RegisterClassExW");
  }
}

}  // namespace

// On Windows: the client area in the button face colour, Tahoma, its own
// task-bar entry with the program's icon; every size of the layout, and the
// font, at the DPI of the window's screen, following it to a screen of another
// DPI.
struct MainWindow::Parts {
  std::function<void()> on_exit_click;
  std::function<void()> on_close_request;
  HWND window = nullptr;
  HWND panel = nullptr;
  HWND button = nullptr;
  HFONT font = nullptr;
  unsigned dpi = USER_DEFAULT_SCREEN_DPI;

  ~Parts() {
    if (font != nullptr) DeleteObject(font);
  }

  int Scaled(int length) const { return ScaledForDpi(length, dpi); }

  // The panel, the button and the font at the window's DPI.
  void ApplyDpi() {
    // A negative height asks for the characters' height, not the cells'.
    HFONT scaled = CreateFontW(-Scaled(layout::kFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    RECT client;
    GetClientRect(window, &client);
    MoveWindow(panel, 0, 0, client.right, Scaled(layout::kButtonBandHeight), TRUE);
    // Positions and sizes are each scaled, as a form scales its controls.
    constexpr layout::Bounds kButton = layout::kExitButton;
    MoveWindow(button, Scaled(kButton.left), Scaled(kButton.top), Scaled(kButton.width),
               Scaled(kButton.height), TRUE);
    for (HWND each : {window, panel, button}) {
      SendMessageW(each, WM_SETFONT, reinterpret_cast<WPARAM>(scaled), TRUE);
    }
    if (font != nullptr) DeleteObject(font);
    font = scaled;
  }

  static Parts* Of(HWND window) {
    return reinterpret_cast<Parts*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }

  static LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Parts* parts = Of(window);
    switch (message) {
      case WM_CLOSE:
        // Only a request: the message loop ends and the window goes with it.
        if (parts != nullptr) parts->on_close_request();
        return 0;
      case WM_SIZE:
        // The band keeps to the top edge, full width.
        if (parts != nullptr && parts->panel != nullptr) {
          MoveWindow(parts->panel, 0, 0, LOWORD(lparam), parts->Scaled(layout::kButtonBandHeight),
                     TRUE);
        }
        return 0;
      case WM_DPICHANGED:
        // Moved to a screen of another DPI (or its scale changed): the size
        // Windows suggests keeps the client area in proportion, and the
        // layout and the font follow.
        if (parts != nullptr) {
          parts->dpi = LOWORD(wparam);
          const auto* suggested = reinterpret_cast<const RECT*>(lparam);
          SetWindowPos(window, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
          parts->ApplyDpi();
        }
        return 0;
      case WM_QUERYENDSESSION:
        // The session may end: nothing here keeps it.
        return TRUE;
      case WM_ENDSESSION:
        // Windows' way of asking a GUI program to end, as SIGTERM on POSIX.
        if (wparam != FALSE) {
          RequestTerminationFromThisThread(u"Interrupted by the end of the Windows session.");
        }
        return 0;
      case WM_SETFOCUS:
        if (parts != nullptr && parts->button != nullptr) SetFocus(parts->button);
        return 0;
      case WM_SETCURSOR:
        if (ScreenCursorBusy()) {
          SetCursor(LoadCursorW(nullptr, IDC_WAIT));
          return TRUE;
        }
        break;
      default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  static LRESULT CALLBACK PanelProcedure(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_COMMAND:
        if (LOWORD(wparam) == kButtonId && HIWORD(wparam) == BN_CLICKED) {
          if (Parts* parts = Of(GetParent(panel))) parts->on_exit_click();
          return 0;
        }
        break;
      case WM_PAINT: {
        // A raised bevel one pixel wide, as panels have.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(panel, &paint);
        RECT rect;
        GetClientRect(panel, &rect);
        DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
        EndPaint(panel, &paint);
        return 0;
      }
      default:
        break;
    }
    return DefWindowProcW(panel, message, wparam, lparam);
  }
};

MainWindow::MainWindow(std::function<void()> on_exit_click, std::function<void()> on_close_request)
    : parts_(std::make_unique<Parts>()) {
  parts_->on_exit_click = std::move(on_exit_click);
  parts_->on_close_request = std::move(on_close_request);
  RegisterClassOnce(kMainClass, &Parts::MainProcedure, true);
  RegisterClassOnce(kPanelClass, &Parts::PanelProcedure, false);
  HINSTANCE instance = GetModuleHandleW(nullptr);

  // Created at the 96 DPI size; the window's DPI is known once it exists, and
  // the size follows before anything is shown.
  const FrameSize unscaled = FrameSizeForClient(layout::kClientWidth, layout::kClientHeight, kStyle,
                                                kExStyle, USER_DEFAULT_SCREEN_DPI);
  parts_->window =
      CreateWindowExW(kExStyle, kMainClass, L"Etykiety", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      unscaled.width, unscaled.height, nullptr, nullptr, instance, parts_.get());
  if (parts_->window == nullptr) ThrowLastError(u"CreateWindowExW");
  parts_->dpi = WindowDpi(parts_->window);
  const FrameSize frame =
      FrameSizeForClient(parts_->Scaled(layout::kClientWidth),
                         parts_->Scaled(layout::kClientHeight), kStyle, kExStyle, parts_->dpi);
  SetWindowPos(parts_->window, nullptr, 0, 0, frame.width, frame.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  parts_->panel = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                  0, 0, 0, parts_->window, nullptr, instance, nullptr);
  if (parts_->panel == nullptr) ThrowLastError(u"CreateWindowExW");
  parts_->button = CreateWindowExW(
      0, L"BUTTON", L"Wyjscie", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
      parts_->panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), instance, nullptr);
  if (parts_->button == nullptr) ThrowLastError(u"CreateWindowExW");
  parts_->ApplyDpi();
}

MainWindow::~MainWindow() {
  if (parts_->window != nullptr) {
    // The window and its children go before the data their procedures read
    // (and before the font they were given).
    DestroyWindow(parts_->window);
  }
}

void MainWindow::Show() {
  // SW_SHOWDEFAULT: as the starting program's start-up information asks.
  ShowWindow(parts_->window, SW_SHOWDEFAULT);
  UpdateWindow(parts_->window);
  SetFocus(parts_->button);
}

void MainWindow::Hide() { ShowWindow(parts_->window, SW_HIDE); }

bool MainWindow::Shown() const { return IsWindowVisible(parts_->window) != FALSE; }

void* MainWindow::Handle() const { return parts_->window; }

#include "ui/main_window_win32.h"

#include <windows.h>

#include <iterator>
#include <string>
#include <string_view>

#include "text/failure.h"
#include "ui/screen_cursor_win32.h"
#include "platform/system_error_text_win32.h"
#include "platform/termination.h"

namespace {

constexpr wchar_t kMainClass[] = L"EtykietyMainWindow";
constexpr wchar_t kPanelClass[] = L"EtykietyPanel";
constexpr int kClientWidth = 624;
constexpr int kClientHeight = 222;
constexpr int kPanelHeight = 41;
constexpr int kButtonId = 101;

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

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = name;
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    ThrowLastError(u"RegisterClassExW");
  }
}

}  // namespace

struct Win32MainWindow::Parts {
  std::function<void()> on_close_request;
  HWND window = nullptr;
  HWND panel = nullptr;
  HWND button = nullptr;
  HFONT font = nullptr;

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
        // Panel1 keeps to the top edge, full width.
        if (parts != nullptr && parts->panel != nullptr) {
          MoveWindow(parts->panel, 0, 0, LOWORD(lparam), kPanelHeight, TRUE);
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
          if (Parts* parts = Of(GetParent(panel))) parts->on_close_request();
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

Win32MainWindow::Win32MainWindow(std::function<void()> on_close_request)
    : parts_(std::make_unique<Parts>()) {
  parts_->on_close_request = std::move(on_close_request);
  RegisterClassOnce(kMainClass, &Parts::MainProcedure);
  RegisterClassOnce(kPanelClass, &Parts::PanelProcedure);
  HINSTANCE instance = GetModuleHandleW(nullptr);

  // The size is the client area's; WS_EX_APPWINDOW gives the task-bar entry.
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  constexpr DWORD kExStyle = WS_EX_APPWINDOW;
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  parts_->window = CreateWindowExW(
      kExStyle, kMainClass, L"Etykiety", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, parts_.get());
  if (parts_->window == nullptr) ThrowLastError(u"CreateWindowExW");

  // Tahoma with a character height of 11 pixels: a negative height asks for
  // the character's height, not the cell's.
  parts_->font =
      CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");

  parts_->panel =
      CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                      kClientWidth, kPanelHeight, parts_->window, nullptr, instance, nullptr);
  if (parts_->panel == nullptr) ThrowLastError(u"CreateWindowExW");
  parts_->button = CreateWindowExW(
      0, L"BUTTON", L"Wyjscie", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 536, 9, 75, 25,
      parts_->panel, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), instance, nullptr);
  if (parts_->button == nullptr) ThrowLastError(u"CreateWindowExW");
  for (HWND window : {parts_->window, parts_->panel, parts_->button}) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(parts_->font), FALSE);
  }
}

Win32MainWindow::~Win32MainWindow() {
  if (parts_->window != nullptr) {
    // The window and its children go before the data their procedures read.
    DestroyWindow(parts_->window);
  }
  if (parts_->font != nullptr) DeleteObject(parts_->font);
}

void Win32MainWindow::Show() {
  // SW_SHOWDEFAULT: as the starting program's start-up information asks.
  ShowWindow(parts_->window, SW_SHOWDEFAULT);
  UpdateWindow(parts_->window);
  SetFocus(parts_->button);
}

void Win32MainWindow::Hide() { ShowWindow(parts_->window, SW_HIDE); }

bool Win32MainWindow::Shown() const { return IsWindowVisible(parts_->window) != FALSE; }

void* Win32MainWindow::Handle() const { return parts_->window; }

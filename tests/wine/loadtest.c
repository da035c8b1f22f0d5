/*
 * loadtest: loads qrt32.dll at run time and checks that loading and unloading
 * it each broadcast the registered window message "MsgModUsgCntChange" with
 * wParam 0 and lParam 0 to the top-level windows.
 *
 *   loadtest [DLL] [TIMEOUT_MS]      (defaults: qrt32.dll, 10000)
 *
 * Exit codes: 0 success, 1 usage or set-up failure, 2 LoadLibrary failed,
 * 3 no message after loading, 4 FreeLibrary failed, 5 no message after
 * unloading.
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static UINT msg_usage_change;
static LONG seen;      /* messages with wParam 0 and lParam 0 */
static LONG seen_other; /* the same message with other parameters */

static LRESULT CALLBACK wnd_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg_usage_change && msg == msg_usage_change) {
        if (wparam == 0 && lparam == 0) {
            seen++;
        } else {
            seen_other++;
            printf("loadtest: note: MsgModUsgCntChange with wParam %lu lParam %ld\n",
                   (unsigned long)wparam, (long)lparam);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wparam, lparam);
}

/* Pumps messages (sent ones reach wnd_proc too) until `seen` exceeds
 * `before`, or the timeout passes.  Answers whether it did. */
static BOOL wait_for_message(LONG before, DWORD timeout_ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (seen > before) return TRUE;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeout_ms) return FALSE;
        MsgWaitForMultipleObjects(0, NULL, FALSE, timeout_ms - elapsed < 50 ? timeout_ms - elapsed : 50,
                                  QS_ALLINPUT);
    }
}

/* Dispatches whatever is queued now, without waiting. */
static void drain(void) {
    MSG m;
    while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

int main(int argc, char **argv) {
    const char *dll = argc > 1 ? argv[1] : "qrt32.dll";
    DWORD timeout_ms = argc > 2 ? (DWORD)strtoul(argv[2], NULL, 10) : 10000;
    setvbuf(stdout, NULL, _IONBF, 0);

    msg_usage_change = RegisterWindowMessageA("MsgModUsgCntChange");
    if (!msg_usage_change) {
        printf("loadtest: FAIL: RegisterWindowMessageA failed (error %lu)\n", GetLastError());
        return 1;
    }

    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = wnd_proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "QrtLoadTestWindow";
    if (!RegisterClassA(&wc)) {
        printf("loadtest: FAIL: RegisterClassA failed (error %lu)\n", GetLastError());
        return 1;
    }
    /* A top-level (not message-only) window: broadcasts reach only those.
     * It stays hidden; hidden top-level windows receive broadcasts too. */
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "qrt32 load test", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 200, 100, NULL, NULL, wc.hInstance,
                                NULL);
    if (!hwnd) {
        printf("loadtest: FAIL: CreateWindowExA failed (error %lu)\n", GetLastError());
        return 1;
    }
    drain();
    seen = 0;
    seen_other = 0;

    printf("loadtest: MsgModUsgCntChange is message 0x%04X; loading %s\n", msg_usage_change, dll);
    HMODULE module = LoadLibraryA(dll);
    if (!module) {
        printf("loadtest: FAIL: LoadLibraryA(\"%s\") failed (error %lu)\n", dll, GetLastError());
        DestroyWindow(hwnd);
        return 2;
    }
    if (!wait_for_message(0, timeout_ms)) {
        printf("loadtest: FAIL: no MsgModUsgCntChange (wParam 0, lParam 0) within %lu ms after "
               "LoadLibrary(\"%s\")%s\n",
               timeout_ms, dll, seen_other ? " (only with other parameters)" : "");
        FreeLibrary(module);
        DestroyWindow(hwnd);
        return 3;
    }
    printf("loadtest: got MsgModUsgCntChange after loading\n");
    drain();
    LONG after_load = seen;

    if (!FreeLibrary(module)) {
        printf("loadtest: FAIL: FreeLibrary failed (error %lu)\n", GetLastError());
        DestroyWindow(hwnd);
        return 4;
    }
    if (!wait_for_message(after_load, timeout_ms)) {
        printf("loadtest: FAIL: no MsgModUsgCntChange (wParam 0, lParam 0) within %lu ms after "
               "FreeLibrary(\"%s\")\n",
               timeout_ms, dll);
        DestroyWindow(hwnd);
        return 5;
    }
    printf("loadtest: got MsgModUsgCntChange after unloading\n");
    DestroyWindow(hwnd);
    printf("loadtest: OK\n");
    return 0;
}

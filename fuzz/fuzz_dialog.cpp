// Dialog templates as bytes make them, inside a headless desktop: any tree
// of items (children counts that overrun the template, unknown classes,
// odd styles, sizes and texts) is made into a dialog or refused, never a
// crash; then WinQueryDlgItemShort reads random texts out of its items and
// must agree with a plain reading of the number, and a value it was given
// by WinSetDlgItemShort comes back as it went in.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/boot.h"
#include "platform/pm.h"
#include "platform/win/dialog/dlg.h"

namespace {

struct Bytes {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t Byte() {
        if (!n) {
            return 0;
        }
        --n;
        return *p++;
    }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
    std::uint32_t Long() { return Word() | static_cast<std::uint32_t>(Word()) << 16; }
    std::string Text(std::size_t most) {
        std::string s;
        for (std::size_t k = Byte() % (most + 1); k && n; --k) {
            s += static_cast<char>(Byte());
        }
        return s;
    }
};

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// The number the text holds, as the dialog manager defines it: blanks
// around it, a minus sign when signed, decimal digits, within 16 bits.
bool Reference(const std::string& text, bool fSigned, SHORT& out) {
    std::size_t i = 0, end = text.size();
    while (i < end && text[i] == ' ') {
        ++i;
    }
    while (end > i && text[end - 1] == ' ') {
        --end;
    }
    const bool negative = fSigned && i < end && text[i] == '-';
    i += negative;
    if (i == end) {
        return false;
    }
    long v = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        v = v * 10 + (text[i] - '0'); // leading zeros are no digits too many
        if (v > 65535) {
            return false;
        }
    }
    v = negative ? -v : v;
    if (fSigned ? (v < -32768 || v > 32767) : v > 65535) {
        return false;
    }
    out = static_cast<SHORT>(v);
    return true;
}

const PCSZ kClasses[] = {WC_STATIC,    WC_BUTTON,   WC_ENTRYFIELD, WC_LISTBOX,
                         WC_SCROLLBAR, WC_TITLEBAR, WC_FRAME,      "#nosuchclass"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pm::HeadlessDesktop* desktop = new pm::HeadlessDesktop(640, 480);
    static HAB hab = WinInitialize(0);
    static HMQ hmq = WinCreateMsgQueue(hab, 0);
    (void)desktop;
    (void)hmq;
    Bytes in{data, size};
    const ULONG cItems = 1 + in.Byte() % 12;
    std::vector<std::string> texts(cItems);
    std::vector<DLGTITEM> items(cItems);
    ULONG flFrame = in.Long();
    for (ULONG k = 0; k < cItems; ++k) {
        DLGTITEM& it = items[k];
        it.pszClass = k == 0 ? WC_FRAME : kClasses[in.Byte() % std::size(kClasses)];
        it.flStyle = in.Long();
        it.id = static_cast<USHORT>(in.Byte() % 8);
        it.x = static_cast<SHORT>(in.Word());
        it.y = static_cast<SHORT>(in.Word());
        it.cx = static_cast<SHORT>(in.Word() % 2048);
        it.cy = static_cast<SHORT>(in.Word() % 2048);
        texts[k] = in.Text(24);
        it.pszText = texts[k].c_str();
        it.cChildren = in.Byte() % 16; // may claim more than there are
        it.pCtlData = k == 0 ? &flFrame : nullptr;
    }
    const DLGTEMPLATE t{0, static_cast<USHORT>(in.Byte() & DTF_PELS), cItems, items.data()};
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, &t, nullptr);
    if (!dlg) {
        return 0;
    }
    for (int round = 0; round < 4 && in.n; ++round) {
        const ULONG id = in.Byte() % 8;
        const BOOL fSigned = in.Byte() & 1;
        const std::string text = in.Text(12);
        if (!WinSetDlgItemText(dlg, id, text.c_str())) {
            continue;
        }
        CHAR back[64] = {};
        WinQueryDlgItemText(dlg, id, sizeof back, back);
        SHORT got = 0, want = 0;
        const BOOL ok = WinQueryDlgItemShort(dlg, id, &got, fSigned);
        // An item may take the text as it is or not at all (a list box);
        // what it holds now is what the number is read from.
        const bool expected = Reference(back, fSigned, want);
        Check((ok != FALSE) == expected && (!ok || got == want));
        const USHORT value = in.Word();
        if (WinSetDlgItemShort(dlg, id, value, fSigned)) {
            SHORT again = 0;
            WinQueryDlgItemText(dlg, id, sizeof back, back);
            if (Reference(back, fSigned, want)) {
                Check(WinQueryDlgItemShort(dlg, id, &again, fSigned) && again == want);
            }
        }
    }
    WinDestroyWindow(dlg);
    return 0;
}

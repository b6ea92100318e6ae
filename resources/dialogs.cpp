// The dialog templates: About (100), Options (200), Help (503) and Active
// Shapes (600), in dialog units, items in template order (the tab order).
// Every item is visible, as a resource compiler makes its controls; "left"
// text is DT_LEFT. Ids of -1 are 0xFFFF.
#include "resources/resources.h"

namespace {

// The style asks for no title bar, so every template below carries its own heading as a static
// item. FS_NOBYTEALIGN keeps the frame at the position asked for instead of moving it to a byte
// boundary.
constexpr ULONG FL_DIALOG =
    WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER | FS_NOBYTEALIGN;
constexpr ULONG FL_LTEXT = WS_VISIBLE | SS_TEXT | DT_LEFT;
// The text is centred in the item's own box, so x and cx together place it: the "Star" caption, 25
// wide at 59, centres on 71.5, under a preview 34 wide at 55, which centres on 72.
constexpr ULONG FL_CTEXT = WS_VISIBLE | SS_TEXT | DT_CENTER;
constexpr ULONG FL_ICON = WS_VISIBLE | SS_ICON;
// BS_DEFAULT makes this the button that Enter presses, so a dialog should have only one.
constexpr ULONG FL_OK = WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP;
constexpr ULONG FL_CANCEL = WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP;
constexpr ULONG FL_ENTRY = WS_VISIBLE | ES_MARGIN | WS_TABSTOP;
constexpr USHORT ID_NONE = 0xFFFF;
// "#" and a number name a resource by id. The 10 has to stay equal to ID_RESOURCES, under which
// RegisterResources hands over iconZelk.
constexpr const char* PSZ_ICON = "#10"; // the program's icon

// The frame comes first and its 6 is the number of items that follow; the other templates work the
// same way. That count is written by hand, so adding or removing an item means changing it too.
// Positions are relative to the dialog's lower-left corner, y growing upwards: "Ok" at y 5 is at
// the bottom.
const DLGTITEM aAboutItems[] = {
    {WC_FRAME, FL_DIALOG, 100, 71, 38, 204, 74, nullptr, 6, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 0, 78, 62, 43, 8, "PM Zelk!", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 258, 133, 3, 68, 8, "by the Zelk crew", 0, nullptr},
    {WC_BUTTON, FL_OK, DID_OK, 7, 5, 38, 12, "Ok", 0, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 261, 1, 52, 200, 9, "(C) 1992 Zelk Works", 0, nullptr},
    {WC_STATIC, FL_ICON, 101, 9, 28, 21, 16, PSZ_ICON, 0, nullptr},
    {WC_STATIC, FL_ICON, 102, 172, 28, 21, 16, PSZ_ICON, 0, nullptr},
};

// A label and its field are tied only by position: "Min Tubes" at y 79 belongs to field 301 at y
// 80. Check box 308 is a plain BS_CHECKBOX, which does not change its mark when clicked; the
// dialog's code has to set it. Box 601 of the Active Shapes dialog is automatic and does.
const DLGTITEM aOptionsItems[] = {
    {WC_FRAME, FL_DIALOG, 200, 111, 84, 222, 118, nullptr, 21, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 256, 4, 108, 77, 8, "PM Zelk! Options", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 257, 8, 79, 45, 8, "Min Tubes", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 258, 6, 63, 47, 8, "Max Tubes", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 289, 6, 46, 47, 8, "Color Cycle", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 259, 123, 79, 42, 8, "Min Mass", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 260, 121, 63, 46, 8, "Max Mass", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 261, 106, 47, 68, 8, "Restart Time (s)", 0, nullptr},
    {WC_ENTRYFIELD, FL_ENTRY, 301, 58, 80, 33, 8, "MinTubes", 0, nullptr},
    {WC_ENTRYFIELD, FL_ENTRY, 302, 58, 64, 33, 8, "MaxTubes", 0, nullptr},
    {WC_ENTRYFIELD, FL_ENTRY, 307, 57, 48, 34, 8, "Color Cycle", 0, nullptr},
    {WC_SCROLLBAR, WS_VISIBLE | SBS_HORZ | WS_GROUP | WS_TABSTOP, 310, 9, 22, 72, 8, nullptr, 0,
     nullptr},
    {WC_ENTRYFIELD, FL_ENTRY, 305, 177, 80, 33, 8, "MinMass", 0, nullptr},
    {WC_ENTRYFIELD, FL_ENTRY, 306, 176, 64, 33, 8, "MaxMass", 0, nullptr},
    {WC_ENTRYFIELD, FL_ENTRY, 303, 182, 48, 27, 8, "Restart Time", 0, nullptr},
    {WC_BUTTON, WS_VISIBLE | BS_CHECKBOX | WS_TABSTOP, 308, 117, 31, 91, 9, "Memory Pig Mode", 0,
     nullptr},
    {WC_BUTTON, FL_OK, DID_OK, 129, 5, 38, 12, "Ok", 0, nullptr},
    {WC_BUTTON, FL_CANCEL, DID_CANCEL, 174, 5, 38, 12, "Cancel", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, ID_NONE, 8, 33, 77, 8, "Background Color", 0, nullptr},
    {WC_STATIC, WS_VISIBLE | SS_FGNDRECT, 309, 10, 5, 72, 16, "COLOR EXAMPLE", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 311, 123, 21, 99, 9, "(Horks about MMMMK)", 0, nullptr},
    {WC_STATIC, FL_ICON | WS_GROUP, 602, 201, 100, 21, 16, PSZ_ICON, 0, nullptr},
};

// List box 500 has no text of its own here; the help lines are strings 586 to 613.
const DLGTITEM aHelpItems[] = {
    {WC_FRAME, FL_DIALOG, 503, 80, 63, 227, 113, nullptr, 4, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, ID_NONE, 3, 102, 110, 10, "PM Zelk! Help", 0, nullptr},
    {WC_STATIC, FL_ICON | WS_GROUP, 602, 197, 93, 21, 16, PSZ_ICON, 0, nullptr},
    {WC_LISTBOX, WS_VISIBLE, 500, 7, 21, 210, 65, nullptr, 0, nullptr},
    {WC_BUTTON, FL_OK, DID_OK, 185, 4, 38, 12, "Ok", 0, nullptr},
};

constexpr ULONG FL_PREVIEW = WS_VISIBLE | SS_FGNDFRAME | WS_GROUP | WS_TABSTOP;

// The preview ids 50 to 54 are the shape ids that DrawShape takes, so they cannot be renumbered
// freely. The previews stand 46 units apart in the order 51, 52, 53, 50, 54, while the captions
// come in another order and match by x alone: "Ellipse" at 148 lies under preview 50 at 147.
const DLGTITEM aShapesItems[] = {
    {WC_FRAME, FL_DIALOG, 600, 66, 86, 237, 93, nullptr, 15, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 256, 3, 83, 105, 8, "PM Zelk! Active Shapes", 0, nullptr},
    {WC_STATIC, FL_PREVIEW, 51, 9, 38, 34, 28, "Text", 0, nullptr},
    {WC_STATIC, FL_ICON | WS_GROUP, 602, 209, 76, 21, 16, PSZ_ICON, 0, nullptr},
    {WC_STATIC, FL_PREVIEW, 52, 55, 38, 34, 28, "Text", 0, nullptr},
    {WC_STATIC, FL_PREVIEW, 53, 101, 38, 34, 28, "Text", 0, nullptr},
    {WC_STATIC, FL_PREVIEW, 50, 147, 38, 34, 28, "Text", 0, nullptr},
    {WC_STATIC, FL_PREVIEW, 54, 193, 38, 34, 28, "Text", 0, nullptr},
    {WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 601, 4, 12, 119, 10,
     "Restart with new shapes", 0, nullptr},
    {WC_BUTTON, FL_OK, DID_OK, 144, 4, 38, 12, "Ok", 0, nullptr},
    {WC_BUTTON, FL_CANCEL, DID_CANCEL, 192, 4, 38, 12, "Cancel", 0, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 265, 5, 29, 44, 8, "Rectangle", 0, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 266, 59, 29, 25, 8, "Star", 0, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 267, 148, 29, 31, 8, "Ellipse", 0, nullptr},
    {WC_STATIC, FL_CTEXT | WS_GROUP, 268, 100, 29, 39, 8, "Hexagon", 0, nullptr},
    {WC_STATIC, FL_LTEXT | WS_GROUP, 269, 189, 29, 36, 8, "Octagon", 0, nullptr},
};

// Taking the array by reference lets N be deduced, frame included: 7 for About, with its 6 items.
// The result points at the array and does not copy it, so only arrays that live for the whole run
// may be passed.
template <std::size_t N>
constexpr DLGTEMPLATE Template(const DLGTITEM (&a)[N]) {
    return DLGTEMPLATE{850, 0, static_cast<ULONG>(N), a};
}

} // namespace

// A const at namespace scope is private to its file unless declared extern first; the declarations
// in resources.h are what make these four visible to RegisterResources.
const DLGTEMPLATE dlgAbout = Template(aAboutItems);
const DLGTEMPLATE dlgOptions = Template(aOptionsItems);
const DLGTEMPLATE dlgHelp = Template(aHelpItems);
const DLGTEMPLATE dlgShapes = Template(aShapesItems);

#pragma once

#include <cstdint>

namespace app {

// Command identifiers of the menus, accelerators, ribbon and caption bar. The
// numbers are the ones the data files (menus, ribbon) name.
namespace cmd {
inline constexpr uint32_t FileNew = 57600;
inline constexpr uint32_t FileOpen = 57601;
inline constexpr uint32_t FileClose = 57602;
inline constexpr uint32_t FileSave = 57603;
inline constexpr uint32_t FileSaveAs = 57604;
inline constexpr uint32_t FilePrintSetup = 57606;
inline constexpr uint32_t FilePrint = 57607;
inline constexpr uint32_t FilePrintDirect = 57608;
inline constexpr uint32_t FilePrintPreview = 57609;
inline constexpr uint32_t FileMruFirst = 57616;
inline constexpr uint32_t FileMruLast = 57631;
inline constexpr uint32_t EditCopy = 57634;
inline constexpr uint32_t EditCut = 57635;
inline constexpr uint32_t EditPaste = 57637;
inline constexpr uint32_t EditSelectAll = 57642;
inline constexpr uint32_t EditUndo = 57643;
inline constexpr uint32_t EditRedo = 57644;
inline constexpr uint32_t WindowNew = 57648;
inline constexpr uint32_t AppAbout = 57664;
inline constexpr uint32_t AppExit = 57665;
inline constexpr uint32_t HelpIndex = 57666;
inline constexpr uint32_t HelpFinder = 57667;
inline constexpr uint32_t ContextHelp = 57669;
inline constexpr uint32_t Help = 57670;
inline constexpr uint32_t HelpContents = 57671;
inline constexpr uint32_t NextPane = 57680;
inline constexpr uint32_t PrevPane = 57681;
inline constexpr uint32_t ViewStatusBar = 59393;
inline constexpr uint32_t WindowManager = 131;
inline constexpr uint32_t LookFirst = 205;
inline constexpr uint32_t LookWindows2000 = 205;
inline constexpr uint32_t LookOfficeXP = 206;
inline constexpr uint32_t LookWindowsXP = 207;
inline constexpr uint32_t LookOffice2003 = 208;
inline constexpr uint32_t LookVS2005 = 209;
inline constexpr uint32_t LookVS2008 = 210;
inline constexpr uint32_t LookOffice2007Blue = 215;
inline constexpr uint32_t LookOffice2007Black = 216;
inline constexpr uint32_t LookOffice2007Silver = 217;
inline constexpr uint32_t LookOffice2007Aqua = 218;
inline constexpr uint32_t LookWindows7 = 219;
inline constexpr uint32_t LookLast = 219;
inline constexpr uint32_t CaptionOptions = 220;
inline constexpr uint32_t ViewCaptionBar = 221;
// The sheet as CSV or TSV text.
inline constexpr uint32_t FileExport = 222;
// Whole statement lines.
inline constexpr uint32_t EditInsertLine = 230;
inline constexpr uint32_t EditDeleteLine = 231;
inline constexpr uint32_t EditMoveLineUp = 232;
inline constexpr uint32_t EditMoveLineDown = 233;
inline constexpr uint32_t EditDuplicateLine = 234;
// From tab to tab of the document windows.
inline constexpr uint32_t WindowNext = 240;
inline constexpr uint32_t WindowPrevious = 241;
}  // namespace cmd

// The recent-file list holds at most this many entries.
inline constexpr int kRecentFileCount = 4;

}  // namespace app

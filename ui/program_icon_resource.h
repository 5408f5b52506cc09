// The resource number of the program's icon in etykiety.exe (app/etykiety.rc),
// which the main window and its task-bar entry show. Plain C preprocessor
// text: the resource compiler reads this header too.
#pragma once

#define ETYKIETY_PROGRAM_ICON 1

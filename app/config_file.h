// The five-line configuration file: heading, home directory, work directory, closing command
// line and definition file path, each stored as its line without the last byte. The paths of the
// two work files are derived from the work directory.
#pragma once
#include <string>

#include "menu/menu_data.h"

// Room for a work directory of a whole line and "\menu_lt.ini" or "\menuwork.bat".
constexpr int work_path_bytes = cfg_value_bytes + 16;

extern std::string cfg_path;  // the first command-line argument, or "menu_at.cfg"
extern char cfg_home_dir[cfg_value_bytes];
extern char cfg_work_dir[cfg_value_bytes];
extern char cfg_after_line[cfg_value_bytes];
extern char cfg_def_path[cfg_value_bytes];
extern char ini_path[work_path_bytes];
extern char bat_path[work_path_bytes];

// 1 when the five lines were read; 0 after "ERR cfg read" (missing file, a short file, a line
// longer than one read, or an error on closing).
int cfg_read();
// Back to no configuration read and the default path.
void cfg_reset();

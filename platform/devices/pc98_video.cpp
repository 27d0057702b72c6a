/*
 * Builds an 80-column text plane; 20 rows leave 25-line mode off.
 */
#include "platform/devices/pc98_video.h"

namespace platform {

Pc98Video::Pc98Video(int rows) : text(80, rows), lines_25_mode(rows >= kLines25) {}

}  // namespace platform

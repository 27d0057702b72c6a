// The batch runner sees text and nothing of the launcher or the hosts.
#include "host/common/host_settings.h"
#include "app/config_file.h"
#include "text/sjis_text.h"

#include <dock/window/widget.h>

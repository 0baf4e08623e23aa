/*
 * Follows an #include with plain text, which a comment left open by the header would swallow.
 */
#include "h.h"
after

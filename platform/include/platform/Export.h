// Marks what the platform library exports. It is built with hidden visibility, so only
// the services declared in include/platform (and the backend hooks the host program's
// desktop backends use) are part of its interface; the rest stays internal.
#pragma once

#define TAVPLAT_API __attribute__((visibility("default")))

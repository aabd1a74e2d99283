// The frame of every page: the header (printer-management sentence, title block, reset and,
// in the vector modes, the HP-GL/2 set-up) and the page end or auto-connection joint.
#pragma once

#include "render/core/devdata.h"

namespace tzrender {

// Once per page; nothing after the document has ended.
void WritePageHeader(DevData* dev);

// Once per page whose header was written; flushes the spool buffer.
void WritePageEnd(DevData* dev);

// The one page end of a joined plot that is still open, with its page advance.
void WriteDocumentEnd(DevData* dev);

} // namespace tzrender

// Pieces of the document and page lifecycle that tests reach directly.
#pragma once

#include "render/core/devdata.h"

namespace tzrender {

// The document name begins with "dovivadi21" (letters in any case, digits exactly).
bool IsSpecialDocument(const WCHAR* name);

// The name in the ANSI code page, at most 255 bytes and always terminated.
void StoreDocumentName(DevData* dev, WCHAR* name);

// The job state of an open document, for the instance's output method.
void OpenJob(DevData* dev);

// A replacement instance takes over the old one's open document: its job state, its name and
// where its pages lie on the plot.
void ContinueJob(DevData* dev, const DevData* old);

// Origin and far corner of the next vector page on the (possibly joined) plot.
void PlaceVectorPage(DevData* dev);

} // namespace tzrender

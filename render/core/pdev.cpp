// The device instance's life with GDI after its creation: completion with GDI's device
// handle, replacement in the middle of a job, and destruction.
#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"
#include "render/core/lifecycle.h"

using namespace tzrender;

extern "C" VOID APIENTRY DrvCompletePDEV(DHPDEV dhpdev, HDEV hdev) {
    DevData* dev = ValidDev(dhpdev);
    if (dev != nullptr) {
        dev->hdev = hdev;
    }
}

// The new instance continues the old one's open job: its output is accepted without a new
// DrvStartDoc, and its pages keep the document's name, page ends and place on the plot.
extern "C" BOOL APIENTRY DrvResetPDEV(DHPDEV dhpdevOld, DHPDEV dhpdevNew) {
    DevData* old = ValidDev(dhpdevOld);
    DevData* dev = ValidDev(dhpdevNew);
    if (old == nullptr || dev == nullptr) {
        return FALSE;
    }
    ContinueJob(dev, old);
    return TRUE;
}

// The block list holds the instance itself and everything it allocated.
extern "C" VOID APIENTRY DrvDisablePDEV(DHPDEV dhpdev) {
    DevData* dev = ValidDev(dhpdev);
    if (dev == nullptr) {
        return;
    }
    if (dev->palette != nullptr) {
        EngDeletePalette(dev->palette);
    }
    DestroyBlockList(dev->blocks);
}

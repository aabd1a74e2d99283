/*
 * Builds job DEVMODEs from a few named fields, and answers the colour table lookup and block
 * request from one global that a test can adjust. The lookup also records its calls there, so its
 * counter and last resolution carry over from test to test until ResetFake restores the defaults.
 */
#include "colour_jobs.h"

namespace colourtest {
namespace {

FakeTables g_fake;

INT FakeLookUp(const DEVMODEW*, WORD deviceResolution, LutRef* ref) {
    // Counted before the success check, so a lookup set to fail still shows in the count.
    ++g_fake.lookUps;
    g_fake.resolution = deviceResolution;
    if (!g_fake.lookUpSucceeds) {
        return 0;
    }
    *ref = g_fake.ref;
    return 1;
}

const void* FakeBlock(UINT id, DWORD* size) {
    *size = 0;
    // An id other than the one in ref counts as absent: null, size 0.
    if (!g_fake.blockExists || id != g_fake.ref.resourceId) {
        return nullptr;
    }
    *size = static_cast<DWORD>(g_fake.block.size());
    return g_fake.block.data();
}

} // namespace

std::unique_ptr<DriverDevmode> MakeJob(const JobFields& fields) {
    auto job = std::make_unique<DriverDevmode>();
    job->dm.dmSize = kTzPublicSize;
    job->dm.dmDriverExtra = kTzDriverExtra;
    job->dm.dmColor = fields.colour;
    job->PrintMode = fields.printMode;
    job->ColorSetting = fields.colorSetting;
    job->PaperType.id = fields.paperType;
    job->QltMode.resolutionIndex = fields.resolutionIndex;
    job->Recipe.id = fields.recipe;
    job->Recipe.correction = fields.correction;
    job->MonoDensity = fields.monoDensity;
    return job;
}

FakeTables& Fake() {
    return g_fake;
}

void ResetFake() {
    g_fake = FakeTables();
}

const tzengine::ColourTableAccess kFakeTables = {FakeLookUp, FakeBlock};

} // namespace colourtest

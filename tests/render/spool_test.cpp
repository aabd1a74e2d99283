/*
 * Checks how output bytes gather in the writer's buffer and reach the spooler. An eight-byte
 * buffer takes the place of the normal one, so that each flush can be counted by hand. Injected
 * write faults refuse or shorten the spooler's calls, and a refusal must leave kWriteFailed set in
 * jobFlags, after which output is dropped. The last tests let SpoolAlloc choose the buffer size
 * while allocations are limited.
 */
#include "render/output/spool.h"

#include "dev_fixture.h"
#include "tzplatform/control.h"

namespace {

using namespace std::string_literals;

using namespace tzrender;
using tzrendertest::DevFixture;

constexpr DWORD kSmall = 8;

class SpoolTest : public DevFixture {
protected:
    void SetUp() override {
        dev = CreateOpen();
        // A small buffer makes the flush arithmetic visible.
        dev->writer.spool = {static_cast<BYTE*>(BlockAlloc(dev->blocks, kSmall)), kSmall, 0};
    }
    void TearDown() override {
        // The allocation limit is not part of the fixture's data, so it is lifted here before it
        // can reach the next test.
        TzControlResetAllocationFailures();
        DevFixture::TearDown();
    }
    void Write(const std::string& bytes) {
        // The expected result is 1 even where the bytes are dropped: with no job open, after a
        // failed write or without a buffer.
        EXPECT_EQ(SpoolWrite(&dev->writer, bytes.data(), static_cast<DWORD>(bytes.size())), 1);
    }
    void Faults(const tzspool::WriteFaults& faults) {
        ASSERT_TRUE(tzspool::SetWriteFaults(name_, faults));
    }

    DevData* dev = nullptr;
};

TEST_F(SpoolTest, FlushesExactlyWhenTheBufferFills) {
    struct Case {
        const char* name;
        size_t before; // bytes written first
        size_t bytes;  // then in one call
        size_t spooled;
        DWORD fill;
    };
    // In the last row six bytes wait, two of the next four fill the buffer and flush it, and two
    // remain: 8 spooled, fill 2.
    const Case cases[] = {
        {"less than the room", 0, 7, 0, 7},
        {"exactly the room", 0, 8, 8, 0},
        {"exactly the rest of the room", 3, 5, 8, 0},
        {"three buffers and five bytes", 0, 3 * kSmall + 5, 24, 5},
        {"across a partly filled buffer", 6, 4, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This discards the previous row's unflushed tail. Its spooled bytes stay, so the row
        // compares only from the earlier length on.
        dev->writer.spool.fill = 0;
        const size_t earlier = Spooled().size();
        std::string bytes;
        for (size_t i = 0; i < c.before + c.bytes; ++i) {
            bytes.push_back(static_cast<char>('a' + i % 26));
        }
        Write(bytes.substr(0, c.before));
        Write(bytes.substr(c.before));
        EXPECT_EQ(Spooled().substr(earlier), bytes.substr(0, c.spooled));
        EXPECT_EQ(dev->writer.spool.fill, c.fill);
        EXPECT_EQ(Written().substr(earlier), bytes);
    }
}

TEST_F(SpoolTest, DropsOutputWhileNoJobIsOpen) {
    dev->writer.jobFlags &= ~kJobOpen;
    Write("before the document");
    EXPECT_EQ(Written(), "");
    dev->writer.jobFlags |= kJobOpen;
    Write("in");
    EXPECT_EQ(Written(), "in");
}

TEST_F(SpoolTest, AFailedWriteDropsTheRestOfTheJob) {
    Faults({.failing_call = 2});
    tzengine::HalftoneContext engine = {};
    engine.Owner = &dev->writer;
    const auto bytes = [](const char* text) { return reinterpret_cast<const uint8_t*>(text); };
    Write("12345678"); // first flush: accepted
    // The engine's callback reports the other way round from SpoolWrite: 0 while output is
    // accepted, 1 once the job has failed. These three bytes and the next five fill the buffer and
    // cause the second flush.
    EXPECT_EQ(SpoolWriteFromEngine(&engine, 3, bytes("abc"), nullptr), 0);
    Write("45678"); // second flush: refused
    EXPECT_NE(dev->writer.jobFlags & kWriteFailed, 0u);
    EXPECT_EQ(dev->writer.spool.fill, 0u);
    EXPECT_EQ(SpoolWriteFromEngine(&engine, 3, bytes("xyz"), nullptr), 1);
    Write("later output");
    SpoolFlush(&dev->writer);
    EXPECT_EQ(Written(), "12345678");
}

// A call that succeeds but takes no bytes has to count as a failure, since repeating it would make
// no progress.
TEST_F(SpoolTest, AWriteThatTakesNothingFailsTheJob) {
    Faults({.chunk_limit = 0});
    Write("12345678");
    EXPECT_NE(dev->writer.jobFlags & kWriteFailed, 0u);
    EXPECT_EQ(dev->writer.spool.fill, 0u);
}

TEST_F(SpoolTest, ShortWritesAreContinued) {
    // Seven bytes need three calls, of 3, 3 and 1.
    Faults({.chunk_limit = 3});
    Write("1234567");
    SpoolFlush(&dev->writer);
    EXPECT_EQ(Spooled(), "1234567");
    EXPECT_EQ(dev->writer.jobFlags & kWriteFailed, 0u);
}

TEST_F(SpoolTest, TakesTheLargestBufferThatCanBeHad) {
    ASSERT_TRUE(SpoolAlloc(dev));
    EXPECT_EQ(dev->writer.spool.capacity, 0x10000u);
    // 0x8000 is 32768 and above the limit, 0x4000 is 16384 and below it.
    TzControlFailAllocationsAbove(20000);
    ASSERT_TRUE(SpoolAlloc(dev));
    EXPECT_EQ(dev->writer.spool.capacity, 0x4000u);
    EXPECT_EQ(dev->writer.spool.fill, 0u);
}

TEST_F(SpoolTest, FailsWhenNotEvenOneByteCanBeHad) {
    TzControlFailAllocationsAbove(1);
    EXPECT_FALSE(SpoolAlloc(dev));
    EXPECT_EQ(dev->writer.spool.buffer, nullptr);
    Write("nowhere to go");
    EXPECT_EQ(Spooled(), "");
}

} // namespace

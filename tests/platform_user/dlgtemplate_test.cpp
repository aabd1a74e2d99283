// The dialog template reader on the test executable's compiled templates, and on damaged ones.
#include "dlgtemplate.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace tzuser {
namespace {

// Copies the resource out of the running executable, because resource memory is mapped read-only
// and the tests below cut and overwrite the bytes. EXPECT_NE only records a missing resource and
// lets the function go on.
std::vector<BYTE> TemplateBytes(WORD id) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_DIALOG);
    EXPECT_NE(resource, nullptr) << id;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    return std::vector<BYTE>(bytes, bytes + SizeofResource(nullptr, resource));
}

TEST(DialogTemplate, ReadsTheExtendedForm) {
    std::optional<DialogTemplate> dialog = ReadDialogTemplate(TemplateBytes(200));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->extended);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->y, 20);
    EXPECT_EQ(dialog->cx, 316);
    EXPECT_EQ(dialog->cy, 307);
    EXPECT_EQ(dialog->title.text, u"Extended");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->weight, 400);
    EXPECT_EQ(dialog->charset, 1);
    EXPECT_EQ(dialog->font, u"Microsoft Sans Serif");
    ASSERT_EQ(dialog->items.size(), 16u);
    // Items keep the order of the template, so the index picks the control and the id check proves
    // it is the one meant.
    const TemplateItem& radio = dialog->items[1];
    EXPECT_EQ(radio.id, 301u);
    EXPECT_EQ(radio.className.number, 0x80); // Button
    EXPECT_EQ(radio.title.text, u"Portrait");
    // The low four bits of a button's style are its type, a number and not separate flags, so they
    // are masked out and compared as a whole.
    EXPECT_EQ(radio.style & 0xF, 9u); // BS_AUTORADIOBUTTON
    EXPECT_NE(radio.style & WS_GROUP, 0u);
    EXPECT_EQ(radio.x, 8);
    EXPECT_EQ(radio.cy, 10);
    const TemplateItem& updown = dialog->items[9];
    EXPECT_EQ(updown.className.text, u"MSCTLS_UPDOWN32"); // as the resource compiler writes it
    EXPECT_EQ(dialog->items[14].id, 1u);
}

TEST(DialogTemplate, ReadsTheClassicForm) {
    std::optional<DialogTemplate> dialog = ReadDialogTemplate(TemplateBytes(201));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->extended);
    EXPECT_EQ(dialog->cx, 120);
    EXPECT_EQ(dialog->title.text, u"Classic");
    EXPECT_EQ(dialog->font, u"Microsoft Sans Serif");
    ASSERT_EQ(dialog->items.size(), 4u);
    EXPECT_EQ(dialog->items[1].id, 401u);
    EXPECT_EQ(dialog->items[1].className.number, 0x81); // Edit
    EXPECT_EQ(dialog->items[0].title.text, u"Value");
}

TEST(DialogTemplate, RefusesEveryCutShortTemplate) {
    for (WORD id : {200, 201}) {
        std::vector<BYTE> bytes = TemplateBytes(id);
        // The last item may end in padding that the reader does not need.
        size_t whole = bytes.size();
        // Trims zero bytes from the end only while the shorter template still reads. What remains
        // is the shortest readable form, and the loop below can then demand that each smaller size
        // fails, down to zero bytes.
        while (whole > 0 && bytes[whole - 1] == 0 &&
               ReadDialogTemplate(std::span(bytes.data(), whole - 1))) {
            --whole;
        }
        for (size_t size = 0; size < whole; ++size) {
            EXPECT_FALSE(ReadDialogTemplate(std::span(bytes.data(), size))) << id << " " << size;
        }
    }
}

TEST(DialogTemplate, RefusesDamagedFields) {
    std::vector<BYTE> bytes = TemplateBytes(201);
    struct Case {
        const char* what;
        size_t at;
        std::vector<BYTE> value;
    };
    // DLGTEMPLATE: style 0, exStyle 4, count 8, frame 10 to 17, menu 18, class 20, title 22.
    const Case cases[] = {
        {"more items than the bytes hold", 8, {0xFF, 0x00}},
        {"a menu number cut off", 18, {0xFF, 0xFF}},
    };
    for (const Case& damage : cases) {
        std::vector<BYTE> damaged = bytes;
        // The value 0xFFFF in the menu field announces that a number follows. Cutting the copy to
        // 20 bytes leaves the mark at 18 and 19 with nothing after it. The other case keeps its
        // full length and claims 255 items where four are stored.
        if (damage.at == 18) {
            damaged.resize(20);
        }
        std::copy(damage.value.begin(), damage.value.end(), damaged.begin() + damage.at);
        EXPECT_FALSE(ReadDialogTemplate(damaged)) << damage.what;
    }
    // Bytes 0 to 21 take in the header and the one-word menu and class fields, so the title starts
    // next. Eight UTF-16 letters follow with no zero word, and the reader has to stop at byte 38.
    std::vector<BYTE> unterminated(bytes.begin(), bytes.begin() + 22);
    for (int n = 0; n < 8; ++n) {
        unterminated.push_back('A');
        unterminated.push_back(0);
    }
    EXPECT_FALSE(ReadDialogTemplate(unterminated)) << "a title without its terminator";
}

} // namespace
} // namespace tzuser

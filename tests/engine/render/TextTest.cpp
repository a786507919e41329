/*
 * Follows text from markup to mesh: tagged strings are parsed into styled characters, laid out as
 * glyph quads inside a box, and turned into vertices that may move with time. The parser tests
 * need no font, while the layout and mesh tests first check that the default font could be loaded.
 * Many expected numbers rest on a visible letter giving one quad, which is four vertices and two
 * triangles.
 */
#include "support/MissingPrerequisite.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh3D.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::string flags(const std::vector<StyledChar>& chars) {
    // One letter per character: b bounce, g grow, B both, . plain.
    std::string out;
    // Both effects are tested first; otherwise a letter that has both would be reported as bounce
    // alone.
    for (const StyledChar& c : chars) out += c.bounce && c.grow ? 'B' : c.bounce ? 'b' : c.grow ? 'g' : '.';
    return out;
}

TEST(RichText, AnimationTagsAreTakenOutAndMarkTheirLetters) {
    struct Case {
        const char* input;
        const char* shown;
        const char* marks;
    };
    // There is one mark per shown character. In the second row the tags vanish, 1 and 2 bounce,
    // and the space and dollar sign are plain. Tags left as text count as characters too, so that
    // bold row needs eleven dots.
    const Case cases[] = {
        {"plain", "plain", "....."},
        {"<bounce>12</bounce> $", "12 $", "bb.."},
        {"x<incr>15.0</incr>", "x15.0", ".gggg"},
        {"<bounce>a<incr>b</incr></bounce>", "ab", "bB"},
        {"<b>bold</b>", "<b>bold</b>", "..........."},     // unknown tags stay as text
        {"a</bounce>b", "a</bounce>b", "..........."},      // a closing tag without its opening one
        {"<bounce>open", "open", "bbbb"},                 // an unclosed tag runs to the end
        {"1 < 2 > 0", "1 < 2 > 0", "........."},
    };
    for (const Case& c : cases) {
        const auto chars = parseRichText(c.input);
        EXPECT_EQ(plainText(c.input), c.shown) << c.input;
        EXPECT_EQ(flags(chars), c.marks) << c.input;
    }
}

TEST(RichText, LettersCountFromTheStartOfTheirTaggedRun) {
    const auto chars = parseRichText("ab<bounce>cde</bounce>f<bounce>gh</bounce>");
    std::vector<int> indices;
    for (const StyledChar& c : chars)
        if (c.bounce) indices.push_back(c.indexInEffect);
    // The index starts again at 0 for each tagged run: c, d, e give 0, 1, 2 and g, h give 0, 1.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST(RichText, ColourTagsAndUtf8) {
    const auto chars = parseRichText("<color=#FF000080>é</color>€<color=#zz>");
    // Two visible characters, plus the eleven of the last tag, which holds no valid colour and
    // stays as text.
    ASSERT_EQ(chars.size(), 2u + 11u);
    EXPECT_EQ(chars[0].codepoint, U'é');
    ASSERT_TRUE(chars[0].color.has_value());
    EXPECT_FLOAT_EQ(chars[0].color->r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128 out of 255.
    EXPECT_NEAR(chars[0].color->a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(chars[1].codepoint, U'€');
    EXPECT_FALSE(chars[1].color.has_value());
    // The literal is split so that the hex escape ends before the letter; written together, the a
    // would be read as another hex digit.
    EXPECT_EQ(decodeUtf8("\xff" "a"), std::u32string(U"\uFFFDa")) << "bad bytes become replacement characters";
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::defaultFont();
        // The tests dereference the font, so its absence has to be dealt with before any of them
        // lays out text.
        if (!font_) WAKEFIRE_MISSING_PREREQUISITE("DejaVu fonts are not installed");
    }
    TextLayoutResult lay(std::string_view text, TextAlignment alignment, bool wrap = false, glm::vec2 box = {400, 200}) {
        TextStyle style;
        style.fontSize = 40;
        style.alignment = alignment;
        style.wrap = wrap;
        return layoutText(*font_, text, style, glm::vec2(0.0f), box);
    }
    static glm::vec2 inkMin(const TextLayoutResult& r) {
        // Starts beyond any real coordinate, so the first quad replaces it. With no quads the
        // starting value comes back unchanged.
        glm::vec2 lo(1e9f);
        for (const GlyphQuad& q : r.quads) lo = glm::min(lo, q.min);
        return lo;
    }
    static glm::vec2 inkMax(const TextLayoutResult& r) {
        glm::vec2 hi(-1e9f);
        for (const GlyphQuad& q : r.quads) hi = glm::max(hi, q.max);
        return hi;
    }
    std::shared_ptr<Font> font_;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
    const auto left = lay("Hello", TextAlignment::UpperLeft);
    const auto centre = lay("Hello", TextAlignment::MiddleCenter);
    const auto right = lay("Hello", TextAlignment::LowerRight);
    EXPECT_LT(inkMin(left).x, 5.0f);
    // y grows upwards, so text at the top ends near the box height of 200 and text at the bottom
    // starts near 0. The margins leave room for the gap between a glyph's ink and its line.
    EXPECT_GT(inkMax(left).y, 170.0f);
    EXPECT_NEAR((inkMin(centre).x + inkMax(centre).x) / 2, 200.0f, 4.0f);
    EXPECT_NEAR((inkMin(centre).y + inkMax(centre).y) / 2, 100.0f, 8.0f);
    EXPECT_GT(inkMax(right).x, 395.0f);
    EXPECT_LT(inkMin(right).y, 20.0f);
    EXPECT_EQ(left.quads.size(), 5u);
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesAndNewlinesAlwaysBreak) {
    EXPECT_EQ(lay("one two three four five six", TextAlignment::UpperLeft, false).lineCount, 1);
    const auto wrapped = lay("one two three four five six", TextAlignment::UpperLeft, true, {200, 400});
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(wrapped.size.x, 200.0f);
    // The words have 3, 3, 5, 4, 4 and 3 letters, 22 in all, so a letter lost at a line break
    // would show.
    EXPECT_EQ(wrapped.quads.size(), 22u) << "spaces draw nothing, every letter is kept";
    // Three newlines make four lines, because the empty line between two of them counts as well.
    EXPECT_EQ(lay("a\nb\n\nc", TextAlignment::UpperLeft).lineCount, 4);
}

TEST(TextMesh3D, RebuildsWhenTheTextChangesAndShowsOnlyVisibleLetters) {
    if (!Font::defaultFont()) WAKEFIRE_MISSING_PREREQUISITE("DejaVu fonts are not installed");
    World world;
    TextMesh3D& text = GameObject::create("Label").addComponent<TextMesh3D>();
    text.text = "<incr>x15.0</incr>";
    const Mesh& mesh = text.mesh();
    EXPECT_EQ(mesh.triangleCount(), 10u) << "five letters, two triangles each";
    // The version shows whether mesh() rebuilt anything: it must stay the same for unchanged text
    // and rise once the text differs.
    const auto version = mesh.version();
    EXPECT_EQ(text.mesh().version(), version) << "nothing changed";
    text.text = "x2";
    EXPECT_GT(text.mesh().version(), version);
    EXPECT_EQ(text.mesh().triangleCount(), 4u);
    text.fontSize = 20;
    // Size 20 is two units per em, so the height is twice the font's line height divided by the
    // size it was baked at.
    EXPECT_NEAR(text.renderedSize().y, 2.0f * Font::defaultFont()->lineHeight() / Font::defaultFont()->bakeSize(), 0.05f)
        << "size 10 is one world unit per em";
}

TEST(TextAnimation, BouncingLettersRiseAndFallAndGrowingLettersGrowThenHold) {
    if (!Font::defaultFont()) WAKEFIRE_MISSING_PREREQUISITE("DejaVu fonts are not installed");
    TextStyle style;
    style.fontSize = 40;
    const auto layout = layoutText(*Font::defaultFont(), "<bounce>ab</bounce><incr>cd</incr>", style, {}, {});
    // Each call fills a fresh mesh from the one layout, so any difference between two meshes comes
    // from the elapsed time alone.
    const auto meshAt = [&](float elapsed) {
        Mesh mesh;
        appendTextQuads(mesh, layout, style.fontSize, elapsed, 1.0f);
        return mesh;
    };
    const Mesh start = meshAt(0), later = meshAt(0.2f), done = meshAt(5.0f), after = meshAt(6.0f);
    EXPECT_GT(later.vertices[0].y, start.vertices[0].y) << "the first letter has risen";
    // With four vertices a letter, vertex 0 belongs to a and vertex 4 to b. Comparing how far each
    // has risen shows that they do not move together.
    EXPECT_NE(later.vertices[0].y - start.vertices[0].y, later.vertices[4].y - start.vertices[4].y)
        << "letters move out of step";
    // Vertices 8 to 11 are the letter c, the first growing one. Its width is taken from two of its
    // corners, so it does not depend on where the letter stands.
    const float widthAtStart = start.vertices[10].x - start.vertices[8].x; // third letter, right − left
    const float widthDone = done.vertices[10].x - done.vertices[8].x;
    EXPECT_GT(widthDone, widthAtStart * 1.2f);
    // Five and six seconds both lie after the growth has finished, so a letter that kept growing
    // or started over would differ here.
    EXPECT_FLOAT_EQ(after.vertices[10].x, done.vertices[10].x) << "grown letters hold their size";
}

} // namespace
} // namespace engine

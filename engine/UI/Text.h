#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/UI/Graphic.h"
#include "engine/UI/LayoutInterfaces.h"

namespace Engine::UI {

class Font;
class FontFace;
struct ShapedText;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A string drawn in the element's rect from the glyph atlas: one quad per visible glyph, rebuilt
// only when the text, its settings, the rect or the canvas scale change. The text is shaped once
// per change and size (its fonts, joining, reordering, right-to-left runs) and only broken into
// lines again when the rect changes. Glyphs are rasterised at the font size times the canvas
// scale, so text is crisp on every screen, and the text is placed on whole screen pixels.
// Vertical truncation drops the lines that do not fit, keeping at least the first. A paragraph
// that reads right to left and is aligned left stands at the right edge (the start of its line).
class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    // Canvas units (the em size).
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    // Multiplies the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    // The largest size in min..max that fits the rect replaces fontSize.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return bestFitMin_; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMaxSize(int size);

    // The font size of the last build (best fit may have chosen it).
    int renderedFontSize() const { return renderedSize_; }
    // Lines drawn in the last build.
    int renderedLineCount() const { return renderedLines_; }
    // Where a caret after the last character goes (element space, on the baseline), and the
    // height of a line, both from the last build.
    glm::vec2 endOfTextPosition() const { return endOfText_; }
    float renderedLineHeight() const { return lineHeightUnits_; }

    // Unwrapped width of the longest line and wrapped height at the rect's width, canvas units.
    float preferredWidth() const override;
    float preferredHeight() const override;

    const Texture* mainTexture() const override;
    bool alphaMask() const override { return true; }
    bool pixelSnap() const override { return true; }
    glm::vec2 SnapOrigin() const override;

protected:
    void OnPopulateMesh(UiMesh& mesh, float scaleFactor) override;
    bool IsMeshStale(float scaleFactor) const override;

private:
    // The canvas scale this text is drawn at (1 without a canvas).
    float CanvasScale() const;
    FontFace& FaceFor(int fontSize, float scale) const;
    // The text shaped in `face`, from the cache while the text and the language are unchanged.
    const ShapedText& ShapedIn(FontFace& face) const;
    bool Fits(int fontSize, float scale, const glm::vec2& rectPixels) const;
    void MarkDirty() { SetVerticesDirty(); }

    std::string text_;
    std::u32string codePoints_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 32;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;

    mutable std::vector<std::pair<const FontFace*, std::shared_ptr<const ShapedText>>> shaped_;
    mutable std::uint64_t shapedLanguage_ = 0;
    FontFace* face_ = nullptr;
    std::uint64_t builtGeneration_ = 0;
    std::uint64_t builtLanguage_ = 0;
    int renderedSize_ = 0;
    int renderedLines_ = 0;
    glm::vec2 endOfText_{0.0f};
    float lineHeightUnits_ = 0.0f;
};

}  // namespace Engine::UI

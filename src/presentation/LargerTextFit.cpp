/*
 * Compares scale and text with those last applied and rewrites them only on a change.
 */
#include "presentation/LargerTextFit.h"

#include "platform/UI.h"

void LargerTextFit::Apply() {
    const float scale = UI::TextScale();
    const bool larger = scale > 1;
    if (rect && scale != scale_) rect->anchoredPosition = larger ? atLarger : atNormal;
    if (text && (scale != scale_ || text->text != shown_)) {
        // Text that differs from shown_ becomes the new source, so the break inserted below is not
        // mistaken for the owner's text.
        if (text->text != shown_) source_ = text->text;  // set anew by its owner
        shown_ = source_;
        const size_t space = shown_.rfind(' ');
        if (larger && space != std::string::npos) shown_[space] = '\n';
        text->text = shown_;
    }
    scale_ = scale;
}

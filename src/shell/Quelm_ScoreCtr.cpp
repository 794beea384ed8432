/*
 * Shows the points of a clear as a rising, fading text and adds a praise image for big clears.
 * ShowText starts two independent routines, one for the text and one for the image, and each
 * returns its object to a pool at the end. Texts on show are also listed in out_, because they
 * share one material colour that each running fade writes to all of them.
 */
#include "shell/Quelm_ScoreCtr.h"

#include <algorithm>

#include "platform/Time.h"
#include "presentation/Motion.h"
#include "shell/MainAudio.h"

void Quelm_ScoreCtr::Preload() {
    // Both texts are taken before either goes back; returning the first at once would make the
    // second call reuse it, leaving one in the pool instead of two.
    TextMesh* a = GetText();
    TextMesh* b = GetText();
    SpriteRenderer* img = GetImage(3);
    SetText(a);
    SetText(b);
    SetImage(img);
}

TextMesh* Quelm_ScoreCtr::GetText() {
    TextMesh* text;
    if (listText.empty()) {
        text = gameObject->scene->Instantiate(scorePrefab)->GetComponent<TextMesh>();
    } else {
        text = listText.back();
        text->gameObject->SetActive(true);
        // The last fade left the text close to transparent, so its colour is reset before reuse.
        text->color = startColor;
        listText.pop_back();
    }
    out_.push_back(text);
    return text;
}

void Quelm_ScoreCtr::SetText(TextMesh* text) {
    text->gameObject->SetActive(false);
    listText.push_back(text);
    // Once out of out_, an idle text is no longer recoloured by the fades still running.
    out_.erase(std::remove(out_.begin(), out_.end(), text), out_.end());
}

SpriteRenderer* Quelm_ScoreCtr::GetImage(int32_t line) {
    SpriteRenderer* image;
    if (listImage.empty()) {
        image = gameObject->scene->Instantiate(imagePrefab)->GetComponent<SpriteRenderer>();
    } else {
        image = listImage.back();
        image->color = startColor;
        listImage.pop_back();
    }
    image->sprite = line == 4 ? exellent : line >= 5 ? perfect : good;
    // The caption, when the template has one, names the praise.
    if (TextMesh* caption = image->gameObject->GetComponentInChildren<TextMesh>(true))
        caption->text = line == 4 ? "Excellent!" : line >= 5 ? "Perfect!" : "Good!";
    image->gameObject->SetActive(true);
    return image;
}

void Quelm_ScoreCtr::SetImage(SpriteRenderer* image) {
    image->gameObject->SetActive(false);
    listImage.push_back(image);
}

void Quelm_ScoreCtr::ShowText(Vector2 pos, int32_t score, int32_t line) {
    // The praise of a big clear covers the board's middle; the points of the same clear start just above
    // it instead of under it.
    if (line >= 3 && good) {
        const Vector2 half = good->worldSize() * 0.5f;
        const float textHalf = 0.5f;  // about half a line of the score text
        // If the praise sprite is 4 by 2 units, half is (2, 1): a clear at (5, 4) is under it, as
        // 1 < 3 and 0 < 1.5, so its text starts at y = 4 + 1 + 0.5 = 5.5.
        bool under = Mathf::Abs(pos.x - kPraisePos.x) < half.x + 2 * textHalf &&
                     Mathf::Abs(pos.y - kPraisePos.y) < half.y + textHalf;
        if (under) pos.y = kPraisePos.y + half.y + textHalf;
    }
    TextMesh* text = GetText();
    text->transform()->SetPosition(pos);
    text->text = "+" + std::to_string(score);
    StartRoutine(FadeOut(text));
    StartRoutine(TextImage(line));
}

Routine Quelm_ScoreCtr::FadeOut(TextMesh* text) {
    const Vector3 start = text->transform()->position();
    const bool still = Motion::Reduced();  // the points fade where they appeared
    float t = 0;
    while (t < duration) {
        t += Time::deltaTime();
        // With the default values the rise is 2.5t - 1.5t², about 1.04 units at 0.8 s, so the text
        // slows but does not fall back before it goes.
        if (!still) text->transform()->SetPosition({start.x, start.y + speed0 * t + 0.5f * G * t * t, start.z});
        mat.SetColor("_Color", Mathf::Lerp(startColor, endColor, t / duration));
        for (TextMesh* shown : out_) shown->color = mat.GetColor("_Color");
        co_await NextFrame();
    }
    SetText(text);
}

Routine Quelm_ScoreCtr::TextImage(int32_t line) {
    // Fewer than three lines earn no praise, so no image is taken from the pool.
    if (line < 3) co_return;
    SpriteRenderer* image = GetImage(line);
    // Reduced motion: shown in its place from the start, not moved there after the delay.
    if (Motion::Reduced()) image->transform()->SetPosition({kPraisePos.x, kPraisePos.y, 0});
    co_await WaitSeconds(delay);
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundGood);
    image->transform()->SetPosition({kPraisePos.x, kPraisePos.y, 0});
    co_await WaitDisable(image);
}

Routine Quelm_ScoreCtr::WaitDisable(SpriteRenderer* image) {
    co_await WaitSeconds(2.f);
    SetImage(image);
}

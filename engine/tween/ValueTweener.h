#pragma once
#include "engine/tween/TweenCore.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>

namespace engine::detail {

template <class T> double magnitudeOf(const T& change) { return glm::length(change); }
template <> inline double magnitudeOf<float>(const float& change) { return std::abs(change); }

// A value read through a getter and written through a setter: start + change × eased progress.
// T is float or a glm vector; colours go through glm::vec4.
template <class T> class ValueTweener final : public TweenCore {
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

protected:
    bool startup() override {
        start_ = getter_();
        change_ = options.relative ? end_ : end_ - start_;
        return true;
    }
    void render(double loopTime, int loop) override {
        const float progress = progressAt(loopTime, loop) + static_cast<float>(cycleOf(loop));
        setter_(start_ + change_ * progress);
    }
    double changeMagnitude() const override { return magnitudeOf(change_); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T start_{};
    T change_{};
};

} // namespace engine::detail

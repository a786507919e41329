#pragma once
namespace engine {
class Slider;
}

// A gate's or a wall's health bar going to `value` over 0.35 s while its fill flashes red and back
// to green (0.1 s each).
void TweenHealthBar(engine::Slider& bar, float value);

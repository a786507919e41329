#pragma once
namespace engine {
class Button;
}

// An offer's button, interactable or not; when it is, its Tweener punches it in a loop to draw the eye.
void SetOfferButton(engine::Button* button, bool interactable, float punchStrength = 0.1f);

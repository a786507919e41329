/*
 * Checks that touches also reach a canvas placed in the world. A board stands in front of the
 * tagged main camera; world points on and beside it are projected to the screen, and these pixels
 * are then used for hit queries and a tap. The fixture's own screen canvas is switched off so that
 * only the board can answer.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

class WorldCanvasTest : public UiTest {};

TEST_F(WorldCanvasTest, TouchesReachWorldSpaceCanvasesThroughTheMainCamera) {
    GameObject& cameraObject = GameObject::create("Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    Camera& camera = cameraObject.addComponent<Camera>();

    GameObject& boardObject = GameObject::create("Board");
    boardObject.transform().setPosition({2, 1, 0});
    boardObject.transform().setLocalScale(glm::vec3(0.01f)); // 100 canvas units per world unit
    Canvas& board = boardObject.addComponent<Canvas>();
    board.renderMode = CanvasRenderMode::WorldSpace;
    ensureRectTransform(boardObject).sizeDelta = {200, 100};
    GameObject& buttonObject = GameObject::create("Button");
    buttonObject.transform().setParent(&boardObject.transform(), false);
    ensureRectTransform(buttonObject).sizeDelta = {200, 100};
    buttonObject.addComponent<Image>();
    int clicks = 0;
    buttonObject.addComponent<Button>().onClick.add([&] { ++clicks; });
    canvas_->setEnabled(false);

    // The board is 200 x 100 units at 0.01, so 2 x 1 in the world around (2, 1): x 1..3 and y
    // 0.5..1.5. The first point lies inside, the second half a unit past the right edge.
    const glm::vec2 onBoard = glm::vec2(camera.worldToScreenPoint({2.5f, 1.2f, 0}));
    const glm::vec2 offBoard = glm::vec2(camera.worldToScreenPoint({3.5f, 1.2f, 0}));
    EXPECT_TRUE(EventSystem::isPointerOverUI(onBoard));
    EXPECT_FALSE(EventSystem::isPointerOverUI(offBoard));
    tap(onBoard);
    EXPECT_EQ(clicks, 1);
    // A camera looking away from the board sees nothing of it.
    cameraObject.transform().lookAt(glm::vec3(0, 0, -20));
    // The same pixel as before, so only the camera's turn can change the answer.
    EXPECT_FALSE(EventSystem::isPointerOverUI(onBoard));
}

} // namespace
} // namespace engine::testing

#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The settings button that opens the publishing SDK's privacy page.
class PrivacyPolicy : public engine::Component {
public:
    void OpenPrivacyPolicy();

    static void describe(engine::Fields<PrivacyPolicy>& f);
};

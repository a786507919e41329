/*
 * Lets content bind the OpenPrivacyPolicy method by name; the call goes straight to the shared
 * publishing SDK instance and keeps no state.
 */
#include "Project/Tweens/PrivacyPolicy.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/services/PublishingSdk.h"

void PrivacyPolicy::describe(engine::Fields<PrivacyPolicy>& f) {
    f.method("OpenPrivacyPolicy", &PrivacyPolicy::OpenPrivacyPolicy);
}

void PrivacyPolicy::OpenPrivacyPolicy() { engine::PublishingSdk::instance().openPrivacyPage(); }

ENGINE_COMPONENT(PrivacyPolicy, "PrivacyPolicy");

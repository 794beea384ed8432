#include "services/Quelm_FBController.h"

#include "platform/Log.h"

void Quelm_FBController::LogEvent(const std::string& eventName) { Log::Info("event " + eventName); }

void Quelm_FBController::LogEvent(const std::string& eventName, const std::string& paramName,
                                  const std::string& paramValue) {
    Log::Info("event " + eventName + " " + paramName + "=" + paramValue);
}

void Quelm_FBController::LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) {
    Log::Info("event " + eventName + " " + paramName + "=" + std::to_string((int64_t)paramValue));
}

void Quelm_FBController::LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) {
    Log::Info("event " + eventName + " " + paramName + "=" + std::to_string((double)paramValue));
}

void Quelm_FBController::ResetStatics() {
#define QUELM_FB_RESET(k, v) k##_value = v;
    QUELM_FB_BOOL_KEYS(QUELM_FB_RESET)
    QUELM_FB_NUMBER_KEYS(QUELM_FB_RESET)
    QUELM_FB_TEXT_KEYS(QUELM_FB_RESET)
#undef QUELM_FB_RESET
    admob_app_id_value = "nubra-test-app";
    admob_adt_banner_ad_id_value = "nubra-test-banner";
}

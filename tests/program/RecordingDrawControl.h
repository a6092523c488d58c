#pragma once

#include "platform/ole/OleObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A drawing control that writes down every call the program makes on it and lets
// a test fire its events. It keeps just enough state to answer reads: the
// current object, each object's tags, shadow offsets and position.
class RecordingDrawControl final : public platform::OleObject {
public:
    struct Object {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t shadowX = 10;
        std::int32_t shadowY = 10;
        std::string text;
        std::map<std::string, std::string> tags;
    };

    RecordingDrawControl();
    ~RecordingDrawControl() override { last = nullptr; }

    const std::vector<platform::OleMember>& Members() const override { return m_members; }
    void Attach(platform::OleSite& site) override { m_site = &site; }

    // Fires one event as the real control would: synchronously, by name and id.
    void Fire(std::int32_t dispid, const std::string& name, std::vector<platform::Variant> params = {});

    std::vector<std::string> calls;     // "MoveObjects(10,10,4096)", "Current=3", "Current?" ...
    std::map<std::int32_t, Object> objects;
    std::int32_t current = 0;
    std::function<void(const std::string& call)> onCall;

    // The one instance the factory made last.
    static RecordingDrawControl* last;

private:
    void Record(const std::string& call);

    std::vector<platform::OleMember> m_members;
    platform::OleSite* m_site = nullptr;
};

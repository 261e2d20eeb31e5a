#pragma once
// UiLayoutChecks: the range checks of an authored UI layout file that its strict reader cannot know
// (sizes above 0, colours within 0..1, ...). The first failure is kept, as one line naming the file and
// the field: "content/ui/Stars.json: counter.size: both sides must be above 0". Each layout's builder
// derives its own checks from it for its records.

#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace GAME {

struct UiLayoutChecks {
    explicit UiLayoutChecks(std::string file) : _file(std::move(file)) {}

    std::string error;  // empty while every check has passed

    void Fail(const std::string& field, const std::string& what) {
        if (error.empty()) error = _file + ": " + field + ": " + what;
    }
    void Positive(const std::string& field, float value) {
        if (!(value > 0.0f)) Fail(field, "must be above 0");
    }
    void Positive(const std::string& field, const platform::Vec2& value) {
        if (!(value.x > 0.0f && value.y > 0.0f)) Fail(field, "both sides must be above 0");
    }
    void NotNegative(const std::string& field, float value) {
        if (!(value >= 0.0f)) Fail(field, "must not be below 0");
    }
    void Unit(const std::string& field, float value) {
        if (!(value >= 0.0f && value <= 1.0f)) Fail(field, "must lie within 0..1");
    }
    void Unit(const std::string& field, const platform::Vec2& value) {
        Unit(field, value.x);
        Unit(field, value.y);
    }
    void Colour(const std::string& field, const platform::Color& c) {
        for (int i = 0; i < 4; ++i) Unit(field, c[i]);
    }
    // A palette list: at least one colour, each within 0..1 ("field[2]" names a bad one).
    void Colours(const std::string& field, const std::vector<platform::Color>& colours) {
        if (colours.empty()) Fail(field, "needs at least one colour");
        for (std::size_t i = 0; i < colours.size(); ++i)
            Colour(field + "[" + std::to_string(i) + "]", colours[i]);
    }
    // A whole number within min..max.
    void Count(const std::string& field, int value, int min, int max) {
        if (value < min || value > max)
            Fail(field, "must be a whole number within " + std::to_string(min) + ".." + std::to_string(max));
    }

private:
    std::string _file;
};

}  // namespace GAME

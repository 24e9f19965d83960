// The unqualified class name of T, for names of created manager nodes ("[@AudioManager]").
#pragma once
#include <string_view>

template <class T> constexpr std::string_view TypeName() {
    std::string_view p = __PRETTY_FUNCTION__; // "... [with T = AudioManager; ...]"
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    std::string_view name = p.substr(start, end - start);
    if (auto colons = name.rfind("::"); colons != std::string_view::npos) name = name.substr(colons + 2);
    return name;
}

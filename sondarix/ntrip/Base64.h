#pragma once
// Base64 of the caster's Basic authorisation (standard alphabet, "=" padding).
#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);

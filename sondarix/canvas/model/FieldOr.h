#pragma once
// Reading one attribute of a shape or layer looked up by id.
#include <type_traits>

// The member `field` of `found`, or `fallback` when the lookup found nothing.
template <class Owner, class Field>
Field FieldOr(const Owner* found, Field Owner::*field, std::type_identity_t<Field> fallback) {
  return found ? found->*field : fallback;
}

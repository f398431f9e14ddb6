// SPDX-License-Identifier: MIT
// The host's units service: converts values between units of pressure and of
// temperature. Units texts match ignoring letter case and surrounding blanks.
// Gauge pressures differ from absolute ones by one standard atmosphere (14.696 psi,
// 101.325 kPa); Fahrenheit, Celsius, Rankine and Kelvin by offsets and factors.
#pragma once

// Nonzero while the service is open.
int units_is_open();
void units_open();
void units_close();

// Writes `*value` expressed in `toUnits` through `result`. An unknown units text, or a
// conversion across kinds (a pressure into a temperature), leaves the value unchanged:
// `*result` = `*value`, and the result is nonzero. `scratch`, `reserved` and `mode` are
// accepted and have no meaning here; `scratch` is not written. Returns 0 when converted.
// A null `value` or `result` is refused (nonzero) and nothing is written.
int units_adjust(const char* fromUnits, const char* toUnits, double* value, double* result,
                 char* scratch, const char* reserved, const char* mode);

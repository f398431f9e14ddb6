// SPDX-License-Identifier: MIT
// What the fuzz targets share: turning the fuzzer's bytes into texts, and stopping the
// run with a message when a property does not hold (the fuzzer then keeps the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The bytes as a text, whole (a NUL byte included).
inline std::string FuzzText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run when `holds` is false, naming the property and the text it failed on.
inline void FuzzRequire(bool holds, const char* property, const std::string& text) {
    if (holds) {
        return;
    }
    std::fprintf(stderr, "property failed: %s\ntext (%zu bytes): \"", property, text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            std::fputc(byte, stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", byte);
        }
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

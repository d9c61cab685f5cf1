// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// The UTF-8 text of one list cell in 16 bytes: up to 15 bytes are held in
// place (market and instrument codes, statuses, most instrument names), a
// longer text on the heap. A list of the whole market holds several texts
// per row; a std::string would take twice the room for each.
class CCellText
{
public:
    CCellText() noexcept;
    CCellText(const CCellText& other);
    CCellText(CCellText&& other) noexcept;
    CCellText& operator=(const CCellText& other);
    CCellText& operator=(CCellText&& other) noexcept;
    ~CCellText();

    void assign(const char* text, size_t size);
    void assign(const std::string& text) { assign(text.data(), text.size()); }
    void clear() noexcept;

    const char* data() const noexcept;
    size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    bool equals(const std::string& text) const noexcept;

private:
    // Byte 15 is the tag: the size of a text in place, or kOnHeap; a text on
    // the heap keeps its pointer in bytes 0-7 and its size in bytes 8-11.
    static const int kTag = 15;
    static const unsigned char kOnHeap = 0xFF;
    bool onHeap() const noexcept { return static_cast<unsigned char>(m_bytes[kTag]) == kOnHeap; }
    char* heapData() const noexcept;
    void release() noexcept;

    char m_bytes[16];
};

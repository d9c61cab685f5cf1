// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CCellText.h"

#include <cstdint>
#include <cstring>

CCellText::CCellText() noexcept
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

CCellText::CCellText(const CCellText& other)
    : CCellText()
{
    assign(other.data(), other.size());
}

CCellText::CCellText(CCellText&& other) noexcept
{
    // The pointer, if there is one, moves with the bytes. Zeroing the source sets its tag to 0, so
    // its destructor does not free the block now owned here.
    std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    std::memset(other.m_bytes, 0, sizeof other.m_bytes);
}

CCellText& CCellText::operator=(const CCellText& other)
{
    if (this != &other)
        assign(other.data(), other.size());
    return *this;
}

CCellText& CCellText::operator=(CCellText&& other) noexcept
{
    if (this != &other) {
        release();
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memset(other.m_bytes, 0, sizeof other.m_bytes);
    }
    return *this;
}

CCellText::~CCellText()
{
    release();
}

void CCellText::assign(const char* text, size_t size)
{
    // The new bytes are made before the old ones go: `text` may be this
    // cell's own.
    char bytes[sizeof m_bytes] = {};
    // The limit is 16: a text of 15 bytes fills bytes 0-14 with its size in byte 15, and one of 16
    // goes to the heap.
    if (size < static_cast<size_t>(kTag) + 1) {
        std::memcpy(bytes, text, size);
        bytes[kTag] = static_cast<char>(size);
    } else {
        char* heap = new char[size];
        std::memcpy(heap, text, size);
        const uint32_t length = static_cast<uint32_t>(size);
        std::memcpy(bytes, &heap, sizeof heap);
        std::memcpy(bytes + 8, &length, sizeof length);
        bytes[kTag] = static_cast<char>(kOnHeap);
    }
    release();
    std::memcpy(m_bytes, bytes, sizeof m_bytes);
}

void CCellText::clear() noexcept
{
    release();
    std::memset(m_bytes, 0, sizeof m_bytes);
}

char* CCellText::heapData() const noexcept
{
    char* heap = nullptr;
    std::memcpy(&heap, m_bytes, sizeof heap);
    return heap;
}

const char* CCellText::data() const noexcept
{
    return onHeap() ? heapData() : m_bytes;
}

size_t CCellText::size() const noexcept
{
    if (!onHeap())
        return static_cast<unsigned char>(m_bytes[kTag]);
    uint32_t length = 0;
    std::memcpy(&length, m_bytes + 8, sizeof length);
    return length;
}

bool CCellText::equals(const std::string& text) const noexcept
{
    return size() == text.size() && std::memcmp(data(), text.data(), text.size()) == 0;
}

void CCellText::release() noexcept
{
    // The bytes still hold the old pointer afterwards, so a caller must overwrite them or be the
    // destructor.
    if (onHeap())
        delete[] heapData();
}

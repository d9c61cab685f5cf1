// SPDX-License-Identifier: MIT
// A character-set module for the C library's iconv whose set-up waits at a
// gate. iconv_open runs a module's set-up with the library's conversion lock
// held, so a thread that opens this conversion holds that lock until the gate
// opens: the state a host is in while one of its threads opens any
// conversion. xls-read-while-iconv-busy uses it.
//
// GCONV_GATE_ENTERED_FD: a byte is written to it when the set-up begins.
// GCONV_GATE_GO_FD: the set-up reads a byte from it before it returns.

#include <gconv.h>

#include <cstdlib>
#include <unistd.h>

namespace {

int fdFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : -1;
}

} // namespace

extern "C" {

int gconv_init(struct __gconv_step* step)
{
    char byte = '1';
    if (const int entered = fdFromEnvironment("GCONV_GATE_ENTERED_FD"); entered >= 0)
        (void)::write(entered, &byte, 1);
    if (const int go = fdFromEnvironment("GCONV_GATE_GO_FD"); go >= 0)
        (void)::read(go, &byte, 1);
    step->__min_needed_from = 1;
    step->__max_needed_from = 1;
    step->__min_needed_to = 1;
    step->__max_needed_to = 1;
    step->__stateful = 0;
    return __GCONV_OK;
}

void gconv_end(struct __gconv_step*) {}

int gconv(struct __gconv_step*, struct __gconv_step_data*, const unsigned char**, const unsigned char*,
          unsigned char**, size_t*, int, int)
{
    return __GCONV_NOCONV;
}
}

// The Unix part of gds32.dll for wine: wine's loader opens it beside the
// Windows part and reaches the table below through the unix-call interface.
// Each entry unpacks one call's slots into the Linux client's own types and
// calls libfbclient.so.2, which this library is linked against.

#include <time.h>

#include <cstdint>
#include <type_traits>
#include <utility>

#include "tests/wine_gds32/forwarded_calls.h"
#include "tests/wine_gds32/thread_descriptor_keeper.h"

namespace {

// wine's unixlib_entry_t: NTSTATUS is 32 bits on both sides.
using UnixCallEntry = int32_t (*)(void* arguments);

template <typename T>
T FromSlot(uint64_t slot) {
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(static_cast<uintptr_t>(slot));
  else
    return static_cast<T>(slot);  // the Windows part widened it from the same type
}

template <typename T>
uint64_t ToSlot(T value) {
  return static_cast<uint64_t>(value);
}

template <typename Function, Function* kFunction>
struct Forward;

template <typename R, typename... A, R (*kFunction)(A...)>
struct Forward<R(A...), kFunction> {
  static_assert(sizeof...(A) <= sizeof(CallSlots::argument) / sizeof(uint64_t));

  static int32_t Call(void* arguments) {
    [[maybe_unused]] const ThreadDescriptorKeeper keeper;
    Invoke(*static_cast<CallSlots*>(arguments), std::index_sequence_for<A...>{});
    return 0;
  }

  template <size_t... i>
  static void Invoke(CallSlots& call, std::index_sequence<i...>) {
    if constexpr (std::is_void_v<R>)
      kFunction(FromSlot<A>(call.argument[i])...);
    else
      call.result = ToSlot(kFunction(FromSlot<A>(call.argument[i])...));
  }
};

// The decoders write a glibc struct tm, 20 bytes longer than the caller's
// Windows one: decode into a local and copy the nine fields both share.
template <typename Value, void (*kDecode)(const Value*, void*)>
int32_t DecodeIntoWindowsTm(void* arguments) {
  [[maybe_unused]] const ThreadDescriptorKeeper keeper;
  auto* call = static_cast<CallSlots*>(arguments);
  struct tm decoded {};
  kDecode(FromSlot<const Value*>(call->argument[0]), &decoded);
  auto* out = FromSlot<WindowsTm*>(call->argument[1]);
  out->tm_sec = decoded.tm_sec;
  out->tm_min = decoded.tm_min;
  out->tm_hour = decoded.tm_hour;
  out->tm_mday = decoded.tm_mday;
  out->tm_mon = decoded.tm_mon;
  out->tm_year = decoded.tm_year;
  out->tm_wday = decoded.tm_wday;
  out->tm_yday = decoded.tm_yday;
  out->tm_isdst = decoded.tm_isdst;
  return 0;
}

template <auto kFunction>
constexpr UnixCallEntry kEntry =
    &Forward<std::remove_pointer_t<decltype(kFunction)>, kFunction>::Call;
template <>
constexpr UnixCallEntry kEntry<&::isc_decode_sql_date> =
    &DecodeIntoWindowsTm<ISC_DATE, &::isc_decode_sql_date>;
template <>
constexpr UnixCallEntry kEntry<&::isc_decode_sql_time> =
    &DecodeIntoWindowsTm<ISC_TIME, &::isc_decode_sql_time>;
template <>
constexpr UnixCallEntry kEntry<&::isc_decode_date> =
    &DecodeIntoWindowsTm<ISC_QUAD, &::isc_decode_date>;

}  // namespace

// The name and shape wine's loader looks up in a builtin's Unix library.
extern "C" __attribute__((visibility("default"))) const UnixCallEntry __wine_unix_call_funcs[] = {
#define GDS32_UNIX_ENTRY(name) kEntry<&::name>,
    GDS32_FORWARDED_CALLS(GDS32_UNIX_ENTRY)
#undef GDS32_UNIX_ENTRY
};

static_assert(sizeof(__wine_unix_call_funcs) / sizeof(__wine_unix_call_funcs[0]) ==
              kGds32CallCount);

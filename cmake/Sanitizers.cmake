# DOMEGAUGE_SANITIZE selects a sanitizer build for the whole tree: "address,undefined" or "thread".
set(DOMEGAUGE_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined | thread)")

if(DOMEGAUGE_SANITIZE)
  add_compile_options(-fsanitize=${DOMEGAUGE_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${DOMEGAUGE_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees through the sanitizer's instrumentation poorly and reports
    # "maybe uninitialized" inside the standard library (std::function, std::regex).
    add_compile_options(-Wno-maybe-uninitialized)
    if(DOMEGAUGE_SANITIZE MATCHES "thread")
      # Boost.Asio's handler recycling uses std::atomic_thread_fence, which the sanitizer does not
      # model and GCC warns about; the web view runs its I/O on one thread, where the fences order
      # nothing another thread reads, so a report there would be the sanitizer's blind spot.
      add_compile_options(-Wno-tsan)
    endif()
  endif()
  if(DOMEGAUGE_SANITIZE MATCHES "undefined")
    # A UB report must fail the test that provoked it, not just print.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

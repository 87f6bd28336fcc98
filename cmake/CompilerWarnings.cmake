# Warnings for the project's own targets; DOMEGAUGE_WERROR turns them into errors (CI does).
option(DOMEGAUGE_WERROR "Treat compiler warnings as errors" OFF)

set(DOMEGAUGE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wformat=2 -Wimplicit-fallthrough
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>)
if(DOMEGAUGE_WERROR)
  list(APPEND DOMEGAUGE_WARNINGS -Werror)
endif()

function(domegauge_warnings target)
  target_compile_options(${target} PRIVATE ${DOMEGAUGE_WARNINGS})
endfunction()

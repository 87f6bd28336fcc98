# DOMEGAUGE_SANITIZE selects a sanitizer build for the whole tree: "address,undefined" or "thread".
set(DOMEGAUGE_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined | thread)")

if(DOMEGAUGE_SANITIZE)
  add_compile_options(-fsanitize=${DOMEGAUGE_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${DOMEGAUGE_SANITIZE})
  if(DOMEGAUGE_SANITIZE MATCHES "undefined")
    # A UB report must fail the test that provoked it, not just print.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

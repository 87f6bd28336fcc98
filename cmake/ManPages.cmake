# The manual pages of the two commands, made at build time by help2man from what each prints for
# --help, so that a page never says other than its program. Without help2man there are none, nor in
# instrumented builds, whose programs may report on their own exit and so fail the build.
find_program(HELP2MAN_PROGRAM help2man)

function(domegauge_man_page target summary)
  if(NOT HELP2MAN_PROGRAM OR DOMEGAUGE_SANITIZE OR DOMEGAUGE_FUZZ)
    return()
  endif()
  set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${HELP2MAN_PROGRAM} --no-info --version-string=${PROJECT_VERSION} --name=${summary}
      --output=${page} $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} VERBATIM)
  add_custom_target(${target}-man ALL DEPENDS ${page}.gz)
  # A build of chosen targets (scripts/run) makes no pages; the installation then has none either.
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 OPTIONAL)
endfunction()

domegauge_man_page(domeGauge64 "64-channel JACK level meter for loudspeaker domes")
domegauge_man_page(domeGauge64-walk "pink-noise bursts into a dome's loudspeakers one by one")

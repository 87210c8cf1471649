# Read by cpack when it makes the packages (CPACK_PROJECT_CONFIG_FILE).
include(${CMAKE_CURRENT_LIST_DIR}/debianmaintainer.cmake)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FILEOPEN_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${FILEOPEN_MAINTAINER}")

# libfileopen1 depends on the packages of the shared libraries it links, with the
# least versions dpkg-shlibdeps finds (it needs a debian/control to run beside).
if(CPACK_FILEOPEN_DPKG_SHLIBDEPS AND EXISTS "${CPACK_FILEOPEN_SHARED_LIBRARY}")
    set(fileopen_shlibdeps_dir "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/fileopen-shlibdeps")
    file(MAKE_DIRECTORY "${fileopen_shlibdeps_dir}/debian")
    file(WRITE "${fileopen_shlibdeps_dir}/debian/control" "")
    execute_process(COMMAND "${CPACK_FILEOPEN_DPKG_SHLIBDEPS}" -O "-e${CPACK_FILEOPEN_SHARED_LIBRARY}"
        WORKING_DIRECTORY "${fileopen_shlibdeps_dir}"
        OUTPUT_VARIABLE fileopen_shlibdeps ERROR_QUIET RESULT_VARIABLE fileopen_status
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(fileopen_status EQUAL 0 AND fileopen_shlibdeps MATCHES "^shlibs:Depends=(.+)$")
        set(CPACK_DEBIAN_LIBS_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
    else()
        message(FATAL_ERROR "dpkg-shlibdeps cannot tell what libfileopen.so.1 depends on")
    endif()
endif()

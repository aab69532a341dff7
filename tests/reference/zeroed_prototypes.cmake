# SPDX-License-Identifier: GPL-3.0-or-later
# The elliptic and inverse Chebyshev prototypes and their lowest orders held
# against scipy.signal and mpmath, run by Debian's python3, which has them
# (scripts/install-deps); a tool missing fails under CI=true and skips (77)
# elsewhere.
find_package(nlohmann_json 3.11 REQUIRED)
find_program(TESSARON_REFERENCE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_executable(zeroed_prototypes_json ${CMAKE_CURRENT_LIST_DIR}/zeroed_prototypes_json.cpp)
target_link_libraries(zeroed_prototypes_json
    PRIVATE studies nlohmann_json::nlohmann_json tessaron_warnings)
add_test(NAME zeroed_prototypes_reference
    COMMAND ${TESSARON_REFERENCE_PYTHON}
            ${CMAKE_CURRENT_LIST_DIR}/zeroed_prototypes_reference.py
            $<TARGET_FILE:zeroed_prototypes_json>)
set_tests_properties(zeroed_prototypes_reference PROPERTIES LABELS reference SKIP_RETURN_CODE 77)

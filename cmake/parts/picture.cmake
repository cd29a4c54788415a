# SPDX-License-Identifier: MIT
# The picture benchmark: the preview's and the table's decode of a large photograph.
# Run it through bench/picture.sh, which builds it without sanitizers and makes the picture.
add_executable(picture_bench ${CMAKE_SOURCE_DIR}/bench/picture_bench.cpp)
target_link_libraries(picture_bench PRIVATE tresselin_core)
set_target_properties(picture_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

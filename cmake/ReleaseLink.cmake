# How a Release build (the one that is installed) is compiled and linked to keep the program
# small, at no cost when it runs; debug and sanitizer builds are left as they are.
#
# Every function and variable in a section of its own, and the linker drops those nothing
# reaches (the unused parts of the objects it pulls from the layers): 0.47 MB of the program.
add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections> $<$<CONFIG:Release>:LINKER:-O1>)

# Not used: packing the relative relocations (LINKER:-z,pack-relative-relocs, DT_RELR) saved
# 0.14 MB, but a program linked so starts only on glibc 2.36 and later (it requires the version
# GLIBC_ABI_DT_RELR); without it the program runs on the glibc 2.34 it needed before.
#
# Not used: link-time optimisation (CMAKE_INTERPROCEDURAL_OPTIMIZATION) made the program 4.7 MB
# instead of 6.6 MB only by inlining less under its cap on the whole program's growth: matrix
# products and the like were left as calls in hot loops, and the canvas, particle and zoom-drag
# frames ran 1.4 to 2.3 times as long. With the cap raised the frames were back and the program
# larger than without it (BENCHMARKS.md, "Install size").

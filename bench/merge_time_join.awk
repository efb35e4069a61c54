# The peer of the merge benchmarks: the GGA fixes in memory, then one pass over
# the depth lines, each interpolated between the fixes around it (times as
# milliseconds from the date and hhnnsszzz, gap limit 3 x 200 ms), written with
# both raw lines.
function ms(d, t) { return substr(d, 9, 2) * 86400000 + int(t / 10000000) * 3600000 + int(t / 100000) % 100 * 60000 + t % 100000 }
BEGIN { RS = "\r\n" }
FNR == NR {
  if (index($0, "$GPGGA")) { split($3, f, ","); n++; t[n] = ms($1, $2); la[n] = f[3]; lo[n] = f[5]; fx[n] = f[7]; g[n] = $0 }
  next
}
index($0, "DPT") {
  s = ms($1, $2)
  while (i < n && t[i + 1] <= s) i++
  if (i == 0 || i == n || t[i + 1] - t[i] > 600) next
  split($3, d, ",")
  r = (s - t[i]) / (t[i + 1] - t[i])
  printf "%.8f %.8f %.3f %.3f 1500.000 Fix %s,Raw_SBES_Begin->,%s,<-Raw_SBES_End,Raw_GPS_Begin->,%s,<-Raw_GPS_End\r\n", \
    la[i] + r * (la[i + 1] - la[i]), lo[i] + r * (lo[i + 1] - lo[i]), -d[2], d[2], fx[i], $0, g[i]
}
